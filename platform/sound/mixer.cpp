#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace pw {

namespace {

constexpr float kFromInt16 = 1.0f / 32768;

}  // namespace

Mixer::Mixer() = default;

Mixer::Voice* Mixer::find(VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.clip && v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
  return const_cast<Mixer*>(this)->find(id);
}

void Mixer::rampTo(Voice& v, float target, int frames) {
  v.target = target;
  v.step = std::abs(target - v.level) / float(std::max(1, frames));
}

VoiceId Mixer::play(const std::vector<std::int16_t>& clip, bool loop, float gain,
                    VoiceId replacing) {
  long wait = 0;
  if (Voice* old = find(replacing)) {
    if (old->wait > 0) {  // never heard: the new clip takes its turn
      wait = old->wait;
      old->clip = nullptr;
    } else {
      if (!old->ending) {
        old->ending = true;
        rampTo(*old, 0, kStopFrames);
      }
      wait = old->step > 0 ? long(std::ceil(old->level / old->step)) : 0;
    }
  }
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.clip; });
  if (free == voices_.end() || clip.size() < 2) return 0;
  Voice& v = *free;
  v = {};
  v.clip = &clip;
  v.id = next_++;
  if (next_ == 0) next_ = 1;
  v.wait = wait;
  v.loop = loop;
  v.level = loop ? 0 : gain;  // a one-shot opens on its own ramp
  rampTo(v, gain, kLoopFadeInFrames);
  return v.id;
}

void Mixer::stop(VoiceId id) {
  Voice* v = find(id);
  if (!v || v->ending) return;
  v->ending = true;
  if (v->wait > 0) {  // never heard: nothing to fade
    v->clip = nullptr;
    return;
  }
  rampTo(*v, 0, v->loop ? kLoopFadeOutFrames : kStopFrames);
}

void Mixer::setGain(VoiceId id, float gain) {
  if (Voice* v = find(id); v && !v->ending && v->target != gain) rampTo(*v, gain, kGainFrames);
}

bool Mixer::sounding(VoiceId id) const {
  const Voice* v = find(id);
  return v && !v->ending;
}

int Mixer::soundingVoices() const {
  return int(std::count_if(voices_.begin(), voices_.end(),
                           [](const Voice& v) { return v.clip && !v.ending; }));
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const std::int16_t* s = v.clip->data();
    const std::size_t length = v.clip->size() / 2;
    for (std::size_t i = 0; i < frames && v.clip; ++i) {
      if (v.wait > 0) {
        --v.wait;
        continue;
      }
      if (v.level != v.target)
        v.level = v.level < v.target ? std::min(v.target, v.level + v.step)
                                     : std::max(v.target, v.level - v.step);
      const float g = v.level * kFromInt16;
      out[2 * i] += float(s[2 * v.pos]) * g;
      out[2 * i + 1] += float(s[2 * v.pos + 1]) * g;
      if (++v.pos == length) {
        if (!v.loop) v.clip = nullptr;
        v.pos = 0;
      }
      if (v.ending && v.level == 0) v.clip = nullptr;
    }
  }
  limiter_.process(out, frames);
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  scratch_.resize(2 * frames);
  mix(scratch_.data(), frames);
  for (std::size_t i = 0; i < 2 * frames; ++i)
    out[i] = static_cast<std::int16_t>(std::lround(scratch_[i] * 32767));
}

}  // namespace pw
