#include "platform/sound/limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/synth.h"

namespace pw {

namespace {

// Each step back up covers this share of what is left to 1.
const double kReleaseStep = 1 - std::exp(-1.0 / (Limiter::kReleaseSeconds * kSampleRate));
// A need a hair under the exact one, so that rounding never leaves a peak above the ceiling.
constexpr float kMargin = 1 - 1e-6f;
// A reduction counts from 0.1 dB on; the last of a release lies well under that.
constexpr float kAudible = 0.98855f;

}  // namespace

Limiter::Limiter() {
  held_.fill(1);
  minNeed_[0] = 1;
  minCount_ = 1;
}

void Limiter::process(float* frames, std::size_t count) {
  constexpr std::size_t kWindow = std::tuple_size_v<decltype(minNeed_)>;
  for (std::size_t i = 0; i < count; ++i, ++frame_) {
    float* f = frames + 2 * i;
    const float peak = std::max(std::abs(f[0]), std::abs(f[1]));
    const float need = peak > kCeiling ? kCeiling * kMargin / peak : 1;
    silentFrames_ = peak == 0 ? silentFrames_ + 1 : 0;

    // The lowest need of the last two look-aheads.
    while (minCount_ > 0 && minNeed_[(minFirst_ + minCount_ - 1) % kWindow] >= need) --minCount_;
    const std::size_t back = (minFirst_ + minCount_++) % kWindow;
    minNeed_[back] = need;
    minFrame_[back] = frame_;
    while (minFrame_[minFirst_] + kHold <= frame_)
      minFirst_ = (minFirst_ + 1) % kWindow, --minCount_;
    const float lowest = minNeed_[minFirst_];

    // Its average over one look-ahead: 1 exactly while none of it is below 1.
    const float leaving = held_[head_];
    held_[head_] = lowest;
    heldBelowOne_ += (lowest < 1) - (leaving < 1);
    heldSum_ += double(lowest) - leaving;
    double target = 1;
    if (heldBelowOne_ > 0)
      target = heldSum_ / kLookaheadFrames;
    else
      heldSum_ = kLookaheadFrames;

    if (target < gain_)
      gain_ = target;
    else if (gain_ < 1)
      gain_ = target == 1 && gain_ > 1 - 1e-5 ? 1 : gain_ + (target - gain_) * kReleaseStep;

    const float in[2] = {f[0], f[1]};
    f[0] = delay_[2 * head_];
    f[1] = delay_[2 * head_ + 1];
    delay_[2 * head_] = in[0];
    delay_[2 * head_ + 1] = in[1];
    head_ = (head_ + 1) % kLookaheadFrames;
    if (gain_ == 1) continue;
    const float gain = float(gain_);
    if (gain < kAudible) ++report_.reducedFrames;
    report_.lowestGain = std::min(report_.lowestGain, gain);
    for (int c = 0; c < 2; ++c) {
      const float v = f[c] * gain;
      if (std::abs(v) > kCeiling) ++report_.clippedSamples;
      f[c] = std::clamp(v, -kCeiling, kCeiling);
    }
  }
}

}  // namespace pw
