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

struct Played {
  std::map<std::string, pw::Loudness> loudness;
  std::map<std::string, float> peak;
};

Played measurePlayed() {
  Played out;
  for (const auto& [name, clip] : pw::playedClips(pw::SoundBank(kScenes / "sounds"), kScenes)) {
    const pw::Pcm pcm = pw::asPcm(clip.heard());
    out.loudness[name] = pw::measureLoudness(pcm, clip.loop);
    out.peak[name] = pw::truePeak(pcm);
  }
  return out;
}

TEST(Loudness, FixSoundsMatchAndTheMusicSitsUnderThem) {
  const Played played = measurePlayed();
  std::vector<double> fixes;
  for (int i = 1; i <= 8; ++i)
    fixes.push_back(played.loudness.at("fix" + std::to_string(i)).momentaryMax);
  const auto [quietest, loudest] = std::minmax_element(fixes.begin(), fixes.end());
  EXPECT_LE(*loudest - *quietest, 3) << "the fix sounds spread too far";
  std::nth_element(fixes.begin(), fixes.begin() + 4, fixes.end());
  const double gap = fixes[4] - played.loudness.at("music").momentaryMax;
  EXPECT_GE(gap, 6);
  EXPECT_LE(gap, 10);
  for (const auto& [name, peak] : played.peak) EXPECT_LE(pw::toDb(peak), -3.0 + 0.1) << name;
}

}  // namespace
