#pragma once
// The game's own mixer: playing clips summed sample by sample, every start, stop, restart and
// volume change a ramp rather than a step, and a limiter on the sum so that sounds playing at
// once stay under the ceiling. It knows no sound device: the front end hands it the device's
// buffers, tests their own.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/limiter.h"
#include "platform/sound/score.h"

namespace pw {

// 0 is no voice.
using VoiceId = std::uint32_t;

// A clip as the mixer takes it: interleaved stereo 16-bit samples held whole, or, for the
// music, a score made as it plays. Empty for a recipe that makes no sound.
struct MixerClip {
  std::vector<std::int16_t> samples;
  std::unique_ptr<const Score> score;
  bool empty() const { return samples.size() < 2 && !score; }
};

class Mixer {
 public:
  static constexpr int kVoices = 64;
  static constexpr int kLoopFadeInFrames = 882;    // 20 ms: a loop may start mid-wave
  static constexpr int kLoopFadeOutFrames = 1764;  // 40 ms
  static constexpr int kStopFrames = 220;          // 5 ms for a one-shot stopped or restarted
  static constexpr int kGainFrames = 441;          // 10 ms to a new volume
  static constexpr int kCloseFrames = 441;         // 10 ms for everything, before the device closes
  static constexpr int kLookaheadFrames = Limiter::kLookaheadFrames;  // the sum's delay
  static constexpr float kCeiling = Limiter::kCeiling;

  Mixer();

  // Plays a clip (interleaved stereo 16-bit, kept alive by the caller until the voice ends)
  // from its start at the gain; 0 when every voice is taken. A voice it replaces fades out
  // first and the clip starts when it is silent.
  VoiceId play(const std::vector<std::int16_t>& clip, bool loop, float gain, VoiceId replacing = 0);
  // The same for a score, made as it plays, in a loop (the caller keeps the score alive).
  VoiceId play(const Score& score, float gain, VoiceId replacing = 0);
  VoiceId play(const MixerClip& clip, bool loop, float gain, VoiceId replacing = 0);
  // Fades out, then ends.
  void stop(VoiceId voice);
  // Fades every voice out over kCloseFrames, for the device to close on silence.
  void fadeAll();
  // No voice left and nothing but silence held in the limiter: the sum is silent from now.
  bool silent() const;
  void setGain(VoiceId voice, float gain);
  // Playing and not fading out.
  bool sounding(VoiceId voice) const;
  int soundingVoices() const;

  // The next frames of the sum, interleaved stereo.
  void mix(float* out, std::size_t frames);
  void mix(std::int16_t* out, std::size_t frames);
  const Limiter::Report& limiterReport() const { return limiter_.report(); }

 private:
  struct Voice {
    const std::vector<std::int16_t>* clip = nullptr;  // a clip held whole, or
    ScorePlayer* score = nullptr;                     // one made as it plays; neither: free
    VoiceId id = 0;
    std::size_t pos = 0;  // frame
    long wait = 0;        // frames before it starts
    bool loop = false, ending = false;
    float level = 0, target = 0, step = 0;  // the ramped gain
    bool live() const { return clip || score; }
    void end() { clip = nullptr, score = nullptr; }
  };
  Voice* start(bool loop, float gain, VoiceId replacing);
  void rampTo(Voice& v, float target, int frames);
  void mixScore(Voice& v, float* out, std::size_t frames);
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;

  std::array<Voice, kVoices> voices_;
  // Each voice's way through the score it plays: made and let go when the voice starts, never
  // on the device's thread.
  std::array<std::unique_ptr<ScorePlayer>, kVoices> players_;
  VoiceId next_ = 1;
  Limiter limiter_;
  std::vector<float> scratch_;
  std::array<float, 2 * 512> made_{};  // a score's next frames
};

}  // namespace pw
