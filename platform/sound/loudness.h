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
};

// A mono clip counts as heard on both speakers, as the game plays it. A looping clip's
// windows wrap round its end; any other clip has silence before and after it.
Loudness measureLoudness(const Pcm& pcm, bool loop = false);

// The largest level between samples too (4x oversampled), linear.
float truePeak(const Pcm& pcm);

double toDb(double linear);
double fromDb(double db);

}  // namespace pw
