// The loudness meter against the reference tone, and the game's clips measured as played:
// rewards drawn at random sound alike, the music sits under the effects.
#include "platform/sound/loudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/played_sounds.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(PW_SOURCE_DIR) / "scenes";

pw::Pcm sine(double hz, double seconds, float amplitude, int channels) {
  pw::Pcm pcm;
  pcm.channels = channels;
  const auto frames = static_cast<std::size_t>(seconds * pw::kSampleRate);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm.samples.push_back(
          amplitude * float(std::sin(2 * 3.141592653589793 * hz * double(i) / pw::kSampleRate)));
  return pcm;
}

TEST(Loudness, ReadsTheReferenceToneAndGatesSilence) {
  // A full-scale 997 Hz sine on both speakers is 0 LUFS; on one speaker (mono played on both
  // counts as two) it is 3 dB less.
  EXPECT_NEAR(pw::measureLoudness(sine(997, 3, 1, 2)).integrated, 0, 0.1);
  EXPECT_NEAR(pw::measureLoudness(sine(997, 3, 0.1f, 1)).momentaryMax, -20, 0.1);
  pw::Pcm left = sine(997, 3, 1, 2);
  for (std::size_t i = 1; i < left.samples.size(); i += 2) left.samples[i] = 0;
  EXPECT_NEAR(pw::measureLoudness(left).integrated, -3.01, 0.1);

  // Silence does not lower the integrated figure (only the edges of the tone do, a little); a low
  // hum hardly counts at all.
  pw::Pcm gapped = sine(997, 2, 0.5f, 2);
  gapped.samples.resize(gapped.samples.size() * 4, 0.0f);
  EXPECT_NEAR(pw::measureLoudness(gapped).integrated,
              pw::measureLoudness(sine(997, 2, 0.5f, 2)).integrated, 0.5);  // ungated: 6 dB less
  EXPECT_LT(pw::measureLoudness(sine(20, 2, 1, 2)).momentaryMax, -12);
  EXPECT_EQ(pw::measureLoudness(pw::Pcm{}).momentaryMax, pw::kSilenceLufs);
}

TEST(Loudness, TruePeakFindsTheCrestBetweenSamples) {
  // A quarter of the sample rate, sampled 45 degrees off its crests: samples at 0.707.
  pw::Pcm pcm;
  for (int i = 0; i < 400; ++i)
    pcm.samples.push_back(float(std::sin(3.141592653589793 * (i / 2.0 + 0.25))));
  EXPECT_NEAR(pcm.peak(), 0.7071f, 1e-3);
  EXPECT_NEAR(pw::truePeak(pcm), 1.0f, 0.02);
}

// A small speaker: what passes two 300 Hz high-pass stages (12 dB an octave each).
pw::Pcm smallSpeaker(pw::Pcm pcm) {
  const double w = 2 * 3.141592653589793 * 300 / pw::kSampleRate,
               alpha = std::sin(w) / std::sqrt(2.0);
  const double a0 = 1 + alpha, b0 = (1 + std::cos(w)) / 2 / a0, b1 = -2 * b0,
               a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  for (int stage = 0; stage < 2; ++stage)
    for (int c = 0; c < pcm.channels; ++c) {
      double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      for (std::size_t i = std::size_t(c); i < pcm.samples.size(); i += std::size_t(pcm.channels)) {
        const double x = pcm.samples[i], y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        pcm.samples[i] = float(y);
      }
    }
  return pcm;
}

struct Played {
  std::map<std::string, pw::Loudness> loudness, onSmallSpeaker;
  std::map<std::string, float> peak;
};

Played measurePlayed() {
  Played out;
  for (const auto& [name, clip] : pw::playedClips(pw::SoundBank(kScenes / "sounds"), kScenes)) {
    const pw::Pcm pcm = pw::asPcm(clip.heard());
    out.loudness[name] = pw::measureLoudness(pcm, clip.loop);
    out.onSmallSpeaker[name] = pw::measureLoudness(smallSpeaker(pcm), clip.loop);
    out.peak[name] = pw::truePeak(pcm);
  }
  return out;
}

// On the game's speakers and on a small one alike: the rewards sound alike and the music lies
// under them, but not so far that it is lost.
TEST(Loudness, RewardsMatchAndTheMusicSitsUnderThemOnAnySpeaker) {
  const Played played = measurePlayed();
  for (const auto* heard : {&played.loudness, &played.onSmallSpeaker}) {
    SCOPED_TRACE(heard == &played.loudness ? "as played" : "on a small speaker");
    std::vector<double> fixes, rewards;
    for (const auto& [name, loudness] : *heard) {
      if (name.rfind("fix", 0) == 0) fixes.push_back(loudness.momentaryMax);
      if (name.rfind("fix", 0) == 0 || name == "greatjob" || name == "fanfare")
        rewards.push_back(loudness.momentaryMax);
    }
    ASSERT_EQ(fixes.size(), 8u);
    const auto [quietest, loudest] = std::minmax_element(rewards.begin(), rewards.end());
    EXPECT_LE(*loudest - *quietest, 3) << "the rewards spread too far";
    std::nth_element(fixes.begin(), fixes.begin() + 4, fixes.end());
    const double gap = fixes[4] - heard->at("music").momentaryMax;
    EXPECT_GE(gap, 6);
    EXPECT_LE(gap, 10);
  }
  for (const auto& [name, peak] : played.peak) EXPECT_LE(pw::toDb(peak), -3.0 + 0.1) << name;
}

}  // namespace
