// The limiter on made-up sums that go over the ceiling: the gain is down before each peak
// comes out, so nothing is clipped and the wave keeps its shape; it holds, then lets go.
#include "platform/sound/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/sound/synth.h"

namespace {

constexpr std::size_t kDelay = pw::Limiter::kLookaheadFrames;

// Stereo frames of a level function, the right speaker at 0.7 of the left.
std::vector<float> sum(std::size_t frames, const std::function<float(std::size_t)>& level) {
  std::vector<float> s(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) s[2 * i] = level(i), s[2 * i + 1] = 0.7f * level(i);
  return s;
}

float tone(std::size_t i, double hz) {
  return float(std::sin(6.283185307179586 * hz * double(i) / pw::kSampleRate));
}

TEST(Limiter, HoldsEverySumUnderTheCeilingWithoutClippingAndKeepsItsShape) {
  struct Case {
    const char* name;
    std::function<float(std::size_t)> level;
  };
  const Case cases[] = {
      {"a lone spike", [](std::size_t i) { return i == 5000 ? 3.0f : 0.3f * tone(i, 440); }},
      {"a loud burst over a soft tone",
       [](std::size_t i) {
         return (i > 4000 && i < 9000 ? 1.6f : 0.4f) * tone(i, 220) + 0.1f * tone(i, 3000);
       }},
      {"peaks closer than the look-ahead",
       [](std::size_t i) { return i % 40 == 0 && i > 2000 && i < 6000 ? -2.0f : 0.5f; }},
      {"a steady overload", [](std::size_t i) { return 1.3f * tone(i, 997); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> in = sum(20000, c.level);
    std::vector<float> out = in;
    pw::Limiter limiter;
    for (std::size_t at = 0; at < out.size() / 2; at += 1024)  // in device-sized buffers
      limiter.process(out.data() + 2 * at, std::min<std::size_t>(1024, out.size() / 2 - at));
    EXPECT_EQ(limiter.report().clippedSamples, 0u);
    EXPECT_LT(limiter.report().lowestGain, 1.0f);
    for (std::size_t i = kDelay; i < out.size() / 2; ++i) {
      ASSERT_LE(std::abs(out[2 * i]), pw::Limiter::kCeiling) << i;
      const float l = in[2 * (i - kDelay)], r = in[2 * (i - kDelay) + 1];
      if (std::abs(l) < 1e-3f) continue;
      const float gain = out[2 * i] / l;  // one gain, between 0 and 1, on both speakers
      ASSERT_GE(gain, 0.0f) << i;
      ASSERT_LE(gain, 1.0f) << i;
      ASSERT_NEAR(out[2 * i + 1], r * gain, 1e-6f) << i;
    }
  }
}

TEST(Limiter, ComesDownGraduallyHoldsThenReleasesExponentially) {
  const std::size_t spike = 10000;
  std::vector<float> out = sum(60000, [&](std::size_t i) { return i == spike ? 2.0f : 0.5f; });
  pw::Limiter limiter;
  limiter.process(out.data(), out.size() / 2);
  auto gainAt = [&](std::size_t frame) { return out[2 * (frame + kDelay)] / 0.5f; };
  // Down over one look-ahead, in steps no larger than an even ramp's.
  const float depth = 1 - pw::Limiter::kCeiling / 2.0f;
  for (std::size_t i = spike - kDelay; i < spike; ++i)
    EXPECT_LE(gainAt(i) - gainAt(i + 1), depth / kDelay * 1.01f) << i;
  EXPECT_NEAR(gainAt(spike - kDelay - 1), 1.0f, 1e-6f);
  // Held for one look-ahead past the peak.
  EXPECT_FLOAT_EQ(gainAt(spike + kDelay - 1), gainAt(spike + 1));
  // Then back up by 1 - 1/e of the way in about 80 ms, and wholly once it is nearly there.
  const float after = gainAt(spike + 2 * kDelay + std::size_t(0.08 * pw::kSampleRate));
  const float from = pw::Limiter::kCeiling / 2.0f;
  EXPECT_NEAR((after - from) / (1 - from), 1 - std::exp(-1.0f), 0.05f);
  EXPECT_EQ(gainAt(spike + pw::kSampleRate + 2 * kDelay), 1.0f);
  // Reduced by more than 0.1 dB from the ramp's start to about 0.32 s after the peak.
  EXPECT_NEAR(double(limiter.report().reducedFrames) / pw::kSampleRate, 0.32, 0.02);
}

}  // namespace
