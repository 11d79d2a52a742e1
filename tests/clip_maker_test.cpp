// The clip maker when the game quits: what it had not finished is given up, not handed out
// half made, and nothing waits for it; what it had made stays playable.
#include "platform/sound/clip_maker.h"

#include <gtest/gtest.h>

#include "platform/sound/sound_bank.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PW_SOURCE_DIR) / "scenes" / "sounds";

TEST(ClipMakerStop, WhatIsNotFinishedIsGivenUpAndNothingWaitsForIt) {
  const pw::SoundBank bank(kSounds);
  pw::ClipMaker clips(bank);
  ASSERT_NE(clips.now("fix1"), nullptr);
  // The music's score takes a third of a second to measure: the background thread is in the
  // middle of it, or has not begun it, when the game quits. Queued apart, the short clip waits
  // behind it (one list is made shortest first, so it would go ahead and might be made).
  clips.makeAhead({"music"});
  clips.makeAhead({"greatjob"});
  clips.stop();
  EXPECT_EQ(clips.now("music"), nullptr);
  EXPECT_TRUE(clips.made("music"));
  EXPECT_EQ(clips.ready("music"), nullptr);
  EXPECT_EQ(clips.now("greatjob"), nullptr);  // queued, never begun
  EXPECT_EQ(clips.now("drill"), nullptr);     // asked for after
  EXPECT_NE(clips.ready("fix1"), nullptr);
}

}  // namespace
