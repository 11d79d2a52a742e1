#pragma once
// The game's sound in the browser: the game's own synthesis, voice policy and mixer (its
// ramps and limiter) run with the frames, and the page takes the mixer's sum in pieces for
// its audio thread (web/sound.js). There are no threads here: the clips the scenes make
// ahead are made in the frames' spare time, a short one whole or the music's measuring pass a
// slice at a time (a loop starts once its clip is made), and in the page's idle time between
// frames; a clip wanted before it is made is made on the spot.
#include <chrono>
#include <memory>
#include <vector>

#include "platform/sound/clip_maker.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/voice_policy.h"

namespace pw {
class Engine;
}

namespace pw::web {

class WebSound {
 public:
  // Clips made from `sounds` (Engine::sounds), kept for as long as they play.
  explicit WebSound(std::shared_ptr<const SoundBank> sounds);
  // After each step: what the scene asked for, onto the mixer; clips made ahead for about 2 ms
  // of the main thread.
  void sync(Engine& engine);
  // Clips made ahead for at most `budget` (none begun after it), where the page has time to
  // spare before its next frame; false once none waits.
  bool makeAhead(std::chrono::microseconds budget);
  // The next frames of the sum, interleaved stereo at kSampleRate, valid until the next call.
  const std::vector<float>& mix(std::size_t frames);

 private:
  std::shared_ptr<const SoundBank> bank_;
  ClipMaker clips_;  // the mixer's voices point into its clips
  VoicePolicy voices_;
  Mixer mixer_;
  std::vector<float> out_;
};

}  // namespace pw::web
