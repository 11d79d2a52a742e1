// Which kept pictures a front end lets go after a frame: sizes an object passed through, and
// beyond the budget the least recently drawn, but never what the frame drew, what is still
// being made or what was asked for ahead.
#include "platform/picture/picture_keeping.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string kHat = "hat.svg", kBoard = "board.svg";

std::vector<std::size_t> letGo(const std::vector<pw::KeptPicture>& kept, std::uint64_t frame) {
  std::size_t bytes = 0;
  for (const pw::KeptPicture& p : kept) bytes += p.bytes;
  std::vector<std::size_t> out;
  pw::picturesToLetGo(kept, frame, bytes, out);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PictureKeeping, SizesPassedThroughGoOnceAnotherSizeIsDrawn) {
  const std::uint64_t now = 100, long_ago = now - pw::kPassingFrames, lately = now - 1;
  struct Case {
    const char* what;
    std::vector<pw::KeptPicture> kept;
    std::vector<std::size_t> gone;
  };
  const Case cases[] = {
      {"a tween's step, undrawn for a while, after the size it came to",
       {{&kHat, 10, long_ago}, {&kHat, 10, now}},
       {0}},
      {"drawn lately: it may come back", {{&kHat, 10, lately}, {&kHat, 10, now}}, {}},
      {"the last size drawn of its file stays however old",
       {{&kHat, 10, 1}, {&kBoard, 10, now}},
       {}},
      {"asked for ahead, or still being made",
       {{&kHat, 10, 1, true}, {&kHat, 10, 1, false, true}, {&kHat, 10, now}},
       {}},
      {"a size still being made does not count as drawn",
       {{&kHat, 10, long_ago}, {&kHat, 10, now, false, true}},
       {}},
      {"files are told apart",
       {{&kBoard, 10, long_ago}, {&kHat, 10, 1}, {&kHat, 10, 2}, {&kHat, 10, now}},
       {1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(letGo(c.kept, now), c.gone) << c.what;
}

TEST(PictureKeeping, BeyondTheBudgetTheLeastRecentlyDrawnGoButNeverThisFramesOwn) {
  const std::size_t quarter = pw::kPictureBudget / 4;
  const std::string files[] = {"a", "b", "c", "d", "e", "f"};
  // 6 quarters of the budget, each the only size of its file: the oldest go until three
  // quarters are left, skipping what is being made or asked for ahead.
  std::vector<pw::KeptPicture> kept;
  const std::uint64_t drawn[] = {5, 1, 3, 2, 9, 9};
  for (int i = 0; i < 6; ++i) kept.push_back({&files[i], quarter, drawn[i]});
  kept[1].ahead = true;
  EXPECT_EQ(letGo(kept, 9), (std::vector<std::size_t>{0, 2, 3}));
  // All drawn this frame: nothing goes, whatever the budget.
  for (pw::KeptPicture& p : kept) p.lastDrawn = 9;
  EXPECT_TRUE(letGo(kept, 9).empty());
}

}  // namespace
