/*
 * Adds up the playing voices into interleaved stereo and passes the sum through the limiter. play
 * takes a free voice through start; stop, setGain and fadeAll mostly just set a target level and a
 * step, and mix moves the level frame by frame and ends a fading voice when it reaches 0. A voice
 * can first wait some frames, which lets a replacement begin as the old sound finishes fading.
 * Clips and scores are read where they lie, so they must outlive their voices.
 */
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
    if (v.live() && v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
  return const_cast<Mixer*>(this)->find(id);
}

// The step has no sign, as mix finds the direction from level and target: going from 0.5 to 0 over
// 100 frames gives 0.005.
void Mixer::rampTo(Voice& v, float target, int frames) {
  v.target = target;
  v.step = std::abs(target - v.level) / float(std::max(1, frames));
}

Mixer::Voice* Mixer::start(bool loop, float gain, VoiceId replacing) {
  long wait = 0;
  if (Voice* old = find(replacing)) {
    if (old->wait > 0) {  // never heard: the new clip takes its turn
      wait = old->wait;
      old->end();
    } else {
      if (!old->ending) {
        old->ending = true;
        rampTo(*old, 0, kStopFrames);
      }
      // The frames left of the old fade: level 0.2 at step 0.005 means waiting 40. A voice that
      // was already ending keeps its own step, so only the rest of its fade is waited for.
      wait = old->step > 0 ? long(std::ceil(old->level / old->step)) : 0;
    }
  }
  auto free =
      std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.live(); });
  // With every voice taken the new sound is dropped, though the one it was to replace still fades.
  if (free == voices_.end()) return nullptr;
  Voice& v = *free;
  // Cleared before the old player is destroyed, so the voice does not point at a player that is
  // gone.
  v = {};
  players_[std::size_t(free - voices_.begin())].reset();
  v.id = next_++;
  // 0 means no voice, so the count skips it when it wraps.
  if (next_ == 0) next_ = 1;
  v.wait = wait;
  v.loop = loop;
  v.level = loop ? 0 : gain;  // a one-shot opens on its own ramp
  rampTo(v, gain, kLoopFadeInFrames);
  return &v;
}

VoiceId Mixer::play(const std::vector<std::int16_t>& clip, bool loop, float gain,
                    VoiceId replacing) {
  // Less than one stereo frame: nothing to play, but the replaced sound must still stop.
  if (clip.size() < 2) {
    stop(replacing);
    return 0;
  }
  Voice* v = start(loop, gain, replacing);
  if (!v) return 0;
  v->clip = &clip;
  return v->id;
}

VoiceId Mixer::play(const Score& score, float gain, VoiceId replacing) {
  if (score.frames() == 0) {
    stop(replacing);
    return 0;
  }
  Voice* v = start(true, gain, replacing);
  if (!v) return 0;
  // A player sits at the same index as its voice, which is how start finds the old one to drop.
  auto& player = players_[std::size_t(v - voices_.data())];
  player = std::make_unique<ScorePlayer>(score);
  v->score = player.get();
  return v->id;
}

VoiceId Mixer::play(const MixerClip& clip, bool loop, float gain, VoiceId replacing) {
  return clip.score ? play(*clip.score, gain, replacing)
                    : play(clip.samples, loop, gain, replacing);
}

void Mixer::stop(VoiceId id) {
  Voice* v = find(id);
  if (!v || v->ending) return;
  v->ending = true;
  if (v->wait > 0) {  // never heard: nothing to fade
    v->end();
    return;
  }
  rampTo(*v, 0, v->loop ? kLoopFadeOutFrames : kStopFrames);
}

void Mixer::fadeAll() {
  for (Voice& v : voices_) {
    if (!v.live()) continue;
    if (v.wait > 0) {
      v.end();
      continue;
    }
    v.ending = true;
    // Voices already ending get a new ramp as well, from their present level, so that all of them
    // fade over kCloseFrames.
    rampTo(v, 0, kCloseFrames);
  }
}

bool Mixer::silent() const {
  // The last frames of an ended voice are still in the limiter's delay, so the voices alone do not
  // tell.
  return limiter_.drained() &&
         std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.live(); });
}

void Mixer::setGain(VoiceId id, float gain) {
  // Asking for the same gain again must not restart the ramp, or calls made every frame would
  // stretch it out.
  if (Voice* v = find(id); v && !v->ending && v->target != gain) rampTo(*v, gain, kGainFrames);
}

bool Mixer::sounding(VoiceId id) const {
  const Voice* v = find(id);
  return v && !v->ending;
}

int Mixer::soundingVoices() const {
  return int(std::count_if(voices_.begin(), voices_.end(),
                           [](const Voice& v) { return v.live() && !v.ending; }));
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (v.score) mixScore(v, out, frames);
    if (!v.clip) continue;
    const std::int16_t* s = v.clip->data();
    const std::size_t length = v.clip->size() / 2;
    for (std::size_t i = 0; i < frames && v.clip; ++i) {
      if (v.wait > 0) {
        --v.wait;
        continue;
      }
      // min and max make the level land exactly on the target, which the test for 0 below depends
      // on.
      if (v.level != v.target)
        v.level = v.level < v.target ? std::min(v.target, v.level + v.step)
                                     : std::max(v.target, v.level - v.step);
      const float g = v.level * kFromInt16;
      out[2 * i] += float(s[2 * v.pos]) * g;
      out[2 * i + 1] += float(s[2 * v.pos + 1]) * g;
      // length counts whole frames, so an odd last sample is never read.
      if (++v.pos == length) {
        if (!v.loop) v.clip = nullptr;
        v.pos = 0;
      }
      if (v.ending && v.level == 0) v.end();
    }
  }
  // Runs even when no voice plays, as only further frames drain its delay.
  limiter_.process(out, frames);
}

void Mixer::mixScore(Voice& v, float* out, std::size_t frames) {
  const std::size_t chunk = made_.size() / 2;
  for (std::size_t at = 0; at < frames && v.score;) {
    std::size_t count = std::min(chunk, frames - at);
    if (v.wait > 0) {
      // A wait may end inside a chunk: with 100 to wait and a count of 256, this turn skips 100
      // frames and the next one starts the score right there.
      const std::size_t waited = std::min<std::size_t>(count, std::size_t(v.wait));
      v.wait -= long(waited);
      at += waited;
      continue;
    }
    v.score->next(made_.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
      if (v.level != v.target)
        v.level = v.level < v.target ? std::min(v.target, v.level + v.step)
                                     : std::max(v.target, v.level - v.step);
      out[2 * (at + i)] += made_[2 * i] * v.level;
      out[2 * (at + i) + 1] += made_[2 * i + 1] * v.level;
      if (v.ending && v.level == 0) {
        v.end();
        break;
      }
    }
    at += count;
  }
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  scratch_.resize(2 * frames);
  mix(scratch_.data(), frames);
  // The limiter keeps samples within 0.8414, so the largest result is about 27570 and fits in 16
  // bits without a clamp.
  for (std::size_t i = 0; i < 2 * frames; ++i)
    out[i] = static_cast<std::int16_t>(std::lround(scratch_[i] * 32767));
}

}  // namespace pw
