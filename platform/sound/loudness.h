#pragma once
// How loud a clip sounds, the way broadcast meters judge it: K-weighted power (a head-shaped
// high shelf over a rumble filter) in 400 ms windows every 100 ms, in LUFS. Levels are set by
// this rather than by the loudest sample, which favours sustained tones over decaying bells.
#include "platform/sound/synth.h"

namespace pw {

// No sound at all measures this.
constexpr double kSilenceLufs = -120;

struct Loudness {
  double momentaryMax = kSilenceLufs;  // the loudest 400 ms
  double integrated = kSilenceLufs;    // the whole clip, quiet stretches gated out
  std::size_t loudestFrame = 0;        // where the loudest 400 ms begin
};

// The meter itself, fed a clip a block at a time (a clip never held whole is measured so).
class LoudnessMeter {
 public:
  explicit LoudnessMeter(int channels);
  // Interleaved frames. settle only runs the filters: what comes before the measured part.
  void add(const float* samples, std::size_t frames);
  void settle(const float* samples, std::size_t frames);
  Loudness result(bool loop) const;

 private:
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double operator()(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  static Biquad headShelf();
  static Biquad rumbleCut();
  int channels_;
  std::vector<Biquad> shelf_, cut_;
  std::vector<double> hops_;  // K-weighted energy of every 100 ms, both speakers summed
  double hop_ = 0;
  std::size_t inHop_ = 0;
};

// A mono clip counts as heard on both speakers, as the game plays it. A looping clip's
// windows wrap round its end; any other clip has silence before and after it.
Loudness measureLoudness(const Pcm& pcm, bool loop = false);

// The largest level between samples too (4x oversampled), linear. A clip measured in blocks
// passes the peak found so far: only samples near it in size are looked between.
float truePeak(const Pcm& pcm, float known = 0);

double toDb(double linear);
double fromDb(double db);

}  // namespace pw
