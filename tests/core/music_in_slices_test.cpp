// Where there are no threads (the browser's build) the music's measuring pass is spread over the
// frames a slice at a time: the music comes out the same as measured in one go, short clips are
// not held up behind it, and music wanted before its slices are through is finished on the spot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../fixture.h"
#include "platform/sound/clip_maker.h"
#include "platform/sound/score.h"
#include "platform/sound/sound_bank.h"

namespace {

// Two and a half seconds of looping music with tails that wrap round, and a tap.
constexpr const char* kTune = R"(clip length=2.5 loop stereo kind=music
set wave=triangle attack=0.01 decay=0.1 sustain=0.6 release=0.3 vibrato=5 depth=0.01
notes at=0 step=0.25 : C4 E4 G4+C5 - E5*2 G4 - C4*3
tone at=2.3 dur=0.4 freq=G3 pan=-0.5
noise at=0 dur=2.5 cutoff=900 vol=0.1 attack=0 decay=0 sustain=1 release=0
)";
constexpr const char* kTap = "clip kind=effect\ntone wave=sine at=0 dur=0.05 freq=900\n";

TEST(MusicInSlices, MeasuresTheSameGainAndLoudestFrameAsOnePass) {
  const pw::Recipe tune = pw::parseRecipe(kTune, "tune.txt");
  const pw::Recipe shortTune =
      pw::parseRecipe("clip length=0.3 loop kind=music\ntone at=0 dur=0.2 freq=C5\n", "short.txt");
  for (const pw::Recipe* recipe : {&tune, &shortTune}) {
    const pw::Score whole(*recipe);
    for (std::size_t slice : {std::size_t(1), std::size_t(4096), std::size_t(5000)}) {
      SCOPED_TRACE(std::to_string(recipe->duration()) + " s in slices of " + std::to_string(slice));
      pw::Score score(*recipe, pw::Score::Unmeasured{});
      pw::ScoreMeasure measure(score, *recipe);
      int slices = 1;
      while (!measure.step(slice)) ++slices;
      EXPECT_GT(slices, 2);
      EXPECT_EQ(score.gain(), whole.gain());
      EXPECT_EQ(score.loudestFrame(), whole.loudestFrame());
    }
  }
}

struct Bank {
  std::filesystem::path dir = pwtest::freshDir("pw-sounds");
  pw::SoundBank bank;
  Bank() {
    std::ofstream(dir / "tune.txt") << kTune;
    std::ofstream(dir / "tap.txt") << kTap;
    bank = pw::SoundBank(dir);
  }
  ~Bank() { std::filesystem::remove_all(dir); }
  float onePassGain() const { return pw::Score(*bank.recipe("tune")).gain(); }
};

TEST(MusicInSlices, ClipsAreMadeAPartAtATimeByTheCaller) {
  const Bank b;
  pw::ClipMaker clips(b.bank, pw::ClipMaker::Making::byCaller);
  clips.makeAhead({"tune", "tap"});
  ASSERT_TRUE(clips.makeQueuedPart(4096));
  EXPECT_TRUE(clips.made("tap"));  // the short one first, whole
  EXPECT_FALSE(clips.made("tune"));
  int parts = 0;
  while (clips.makeQueuedPart(4096)) {
    ++parts;
    if (!clips.made("tune")) {
      EXPECT_EQ(clips.ready("tune"), nullptr);
    }
  }
  EXPECT_GT(parts, 10);  // 2.5 s and the half second before it, a block at a time
  const pw::MixerClip* tune = clips.ready("tune");
  ASSERT_NE(tune, nullptr);
  ASSERT_NE(tune->score, nullptr);
  EXPECT_EQ(tune->score->gain(), b.onePassGain());
}

TEST(MusicInSlices, WantedHalfMeasuredItIsFinishedOnTheSpotAndAQuitGivesItUp) {
  const Bank b;
  pw::ClipMaker clips(b.bank, pw::ClipMaker::Making::byCaller);
  clips.makeAhead({"tune"});
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(clips.makeQueuedPart(4096));
  ASSERT_FALSE(clips.made("tune"));
  const pw::MixerClip* tune = clips.now("tune");
  ASSERT_NE(tune, nullptr);
  EXPECT_EQ(tune->score->gain(), b.onePassGain());
  EXPECT_FALSE(clips.makeQueuedPart(4096));

  pw::ClipMaker quitting(b.bank, pw::ClipMaker::Making::byCaller);
  quitting.makeAhead({"tune"});
  ASSERT_TRUE(quitting.makeQueuedPart(4096));
  quitting.stop();
  EXPECT_EQ(quitting.now("tune"), nullptr);
  EXPECT_TRUE(quitting.made("tune"));
  EXPECT_FALSE(quitting.makeQueuedPart(4096));
}

}  // namespace
