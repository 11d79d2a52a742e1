#include "platform/web/web_sound.h"

#include <algorithm>
#include <utility>

namespace pw::web {

WebSound::WebSound(std::shared_ptr<const SoundBank> sounds)
    : bank_(std::move(sounds)), clips_(*bank_), voices_(*bank_, clips_) {}

void WebSound::sync(Engine& engine) {
  voices_.play(engine, voices_.requests(engine), mixer_);
  clips_.makeQueued();
}

const std::vector<float>& WebSound::mix(std::size_t frames) {
  out_.resize(2 * std::min<std::size_t>(frames, 1 << 16));
  mixer_.mix(out_.data(), out_.size() / 2);
  return out_;
}

}  // namespace pw::web
