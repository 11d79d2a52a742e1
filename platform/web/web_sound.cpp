#include "platform/web/web_sound.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace pw::web {

namespace {

// A slice of the music's measuring pass: about a quarter of a millisecond of a laptop's time.
constexpr std::size_t kSliceFrames = 4096;
// The main thread's time a frame for clips made ahead, so that a frame stays within about 4 ms:
// the 160 s of music is measured over 3 to 4 s of frames in a desktop's headless Chromium,
// where in one go it held a frame up for 0.4 s.
constexpr std::chrono::microseconds kBudget{2000};

}  // namespace

WebSound::WebSound(std::shared_ptr<const SoundBank> sounds)
    : bank_(std::move(sounds)),
      clips_(*bank_, ClipMaker::Making::byCaller),
      voices_(*bank_, clips_) {}

void WebSound::sync(Engine& engine) {
  voices_.play(engine, voices_.requests(engine), mixer_);
  // At least one part a frame, so that the clips come however slow the machine.
  if (clips_.makeQueuedPart(kSliceFrames)) makeAhead(kBudget);
}

bool WebSound::makeAhead(std::chrono::microseconds budget) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + budget;
  while (Clock::now() < until)
    if (!clips_.makeQueuedPart(kSliceFrames)) return false;
  return true;
}

const std::vector<float>& WebSound::mix(std::size_t frames) {
  out_.resize(2 * std::min<std::size_t>(frames, 1 << 16));
  mixer_.mix(out_.data(), out_.size() / 2);
  return out_;
}

}  // namespace pw::web
