// The mixer on the game's own clips, buffer by buffer as a device would ask for them: what
// it plays is the clip, restarts and stops never click, and overlaps stay under the ceiling.
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/loudness.h"
#include "platform/sound/played_sounds.h"
#include "platform/sound/score.h"
#include "platform/sound/sound_overlaps.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
constexpr std::size_t kBuffer = 1024;

struct Clips {
  pw::SoundBank bank{kScenes / "sounds"};
  std::map<std::string, pw::PlayedClip> played = pw::playedClips(bank, kScenes);
  const std::vector<std::int16_t>& operator[](const std::string& name) const {
    return played.at(name).samples;
  }
  float gain(const std::string& name) const { return played.at(name).gain; }
};

const Clips& clips() {
  static const Clips c;  // made once for the whole file
  return c;
}

// What the mixer puts out over the next frames, in device-sized buffers.
std::vector<float> run(pw::Mixer& mixer, std::size_t frames, std::vector<float> so_far = {}) {
  std::vector<float> buffer(2 * kBuffer);
  for (std::size_t done = 0; done < frames; done += kBuffer) {
    const std::size_t n = std::min(kBuffer, frames - done);
    mixer.mix(buffer.data(), n);
    so_far.insert(so_far.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(2 * n));
  }
  return so_far;
}

// The largest change from one frame to the next, on either speaker; a loop wraps round.
float largestStep(const std::vector<float>& s, bool wrap) {
  float step = 0;
  for (std::size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
  if (wrap && s.size() >= 4)
    for (int c = 0; c < 2; ++c)
      step = std::max(step, std::abs(s[std::size_t(c)] - s[s.size() - 2 + std::size_t(c)]));
  return step;
}

std::vector<float> asFloat(const std::vector<std::int16_t>& clip, float gain) {
  std::vector<float> out;
  for (std::int16_t s : clip) out.push_back(float(s) / 32768 * gain);
  return out;
}

TEST(Mixer, PlaysAClipAsItIsAfterTheLookahead) {
  pw::Mixer mixer;
  const auto& clip = clips()["fix4"];
  mixer.play(clip, false, 0.5f);
  const std::vector<float> out = run(mixer, clip.size() / 2 + pw::Mixer::kLookaheadFrames + 100);
  const std::vector<float> want = asFloat(clip, 0.5f);
  for (std::size_t i = 0; i < want.size(); ++i)
    ASSERT_FLOAT_EQ(out[i + 2 * pw::Mixer::kLookaheadFrames], want[i]) << "sample " << i;
  EXPECT_EQ(mixer.soundingVoices(), 0) << "the one-shot did not end";
}

TEST(Mixer, RestartsStopsAndVolumeChangesNeverJump) {
  struct Case {
    const char* clip;
    bool loop;
    bool asScore = false;  // made as it plays, as the game plays the music
  };
  const pw::Score music(*clips().bank.recipe("music"));
  for (const Case c : {Case{"fix6", false}, Case{"music", true}, Case{"music", true, true},
                       Case{"hiss", true}, Case{"drill", false}}) {
    SCOPED_TRACE(std::string(c.clip) + (c.asScore ? " as its score" : ""));
    const auto& clip = clips()[c.clip];
    const float gain = clips().gain(c.clip);
    const float own = largestStep(asFloat(clip, gain), c.loop);
    pw::Mixer mixer;
    auto play = [&](pw::VoiceId replacing) {
      return c.asScore ? mixer.play(music, gain, replacing)
                       : mixer.play(clip, c.loop, gain, replacing);
    };
    pw::VoiceId voice = play(0);
    // Mid-clip, mid-buffer: the first play, a restart, a softer volume, then a stop.
    std::vector<float> out = run(mixer, 9000 + 317);
    voice = play(voice);
    EXPECT_TRUE(mixer.sounding(voice));
    out = run(mixer, 12000, out);
    mixer.setGain(voice, gain * 0.3f);
    out = run(mixer, 3000, out);
    mixer.stop(voice);
    EXPECT_FALSE(mixer.sounding(voice));
    out = run(mixer, pw::Mixer::kLoopFadeOutFrames + pw::Mixer::kLookaheadFrames + 10, out);
    EXPECT_LE(largestStep(out, false), own * 1.01f);
    EXPECT_EQ(out.back(), 0.0f) << "still sounding after its fade";
    EXPECT_EQ(mixer.soundingVoices(), 0);
    EXPECT_TRUE(mixer.silent());
  }
}

// The moments that set off several sounds at once, over the music at its loudest: each would go
// over the ceiling summed plainly; the limiter holds it under, in time, clipping nothing.
TEST(Mixer, TheGamesLoudestMomentsStayUnderTheCeilingWithNothingClipped) {
  const auto moments = pw::loudestOverlaps(clips().played);
  ASSERT_EQ(moments.size(), 3u);
  const auto& music = clips().played.at("music");
  const std::size_t loudest = pw::loudestMusicFrame(clips().played);
  EXPECT_GT(loudest, 0u) << "the music's loudest part is not its fade-in";
  const float musicPeak = pw::truePeak(pw::asPcm(music.heard()));
  for (const pw::Overlap& o : moments) {
    SCOPED_TRACE(o.name);
    float sumOfPeaks = musicPeak;
    for (const std::string& n : o.clips)
      sumOfPeaks += pw::truePeak(pw::asPcm(clips().played.at(n).heard()));
    EXPECT_GT(pw::toDb(sumOfPeaks), -1.0) << "no longer a moment that needs the limiter";
    const pw::MixedOverlap mixed = pw::mixTogether(o, clips().played);
    EXPECT_LE(pw::toDb(pw::truePeak(pw::asPcm(mixed.samples))), -1.0);
    EXPECT_EQ(mixed.limiter.clippedSamples, 0u);
  }
}

}  // namespace
