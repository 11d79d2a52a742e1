// A front end that keeps its pixels draws a frame again only where its calls changed: the
// changed calls' cells, old place and new; nothing when nothing changed; the whole target
// when the changes are scattered; and one rectangle wherever a call that costs the same
// in a piece as whole (a turn the renderer makes anew each time) meets several.
#include "platform/picture/frame_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pw::CallMark;
using pw::PixelRect;

constexpr int kW = 320, kH = 192;  // ten by six cells of 32 pixels

std::vector<PixelRect> changed(const std::vector<CallMark>& last,
                               const std::vector<CallMark>& now) {
  pw::FrameChanges changes;
  for (const CallMark& c : last) changes.add(c);
  changes.begin();
  for (const CallMark& c : now) changes.add(c);
  return changes.changedArea(kW, kH);
}

TEST(FrameChanges, TheChangedAreaIsTheChangedCallsCellsJoinedWhereACallCostsItsWhole) {
  const CallMark backdrop{1, {0, 0, kW, kH}};
  const CallMark here{2, {10, 10, 20, 20}}, there{3, {100, 10, 20, 20}};
  const CallMark turnedOverBoth{4, {0, 0, 128, 20}, true}, plainOverBoth{4, {0, 0, 128, 20}};
  std::vector<CallMark> scattered, moved;
  for (int i = 0; i < 13; ++i) {  // one in every other cell of the top rows
    scattered.push_back({std::uint64_t(10 + i), {(i % 5) * 64, (i / 5) * 64, 8, 8}});
    moved.push_back({std::uint64_t(50 + i), scattered.back().bounds});
  }
  struct Case {
    const char* what;
    std::vector<CallMark> last, now;
    std::vector<PixelRect> area;
  };
  const Case cases[] = {
      {"nothing changed", {backdrop, here}, {backdrop, here}, {}},
      {"a call moved: where it was and where it is",
       {backdrop, here},
       {backdrop, there},
       {{0, 0, 32, 32}, {96, 0, 32, 32}}},
      {"a call appeared", {backdrop}, {backdrop, here}, {{0, 0, 32, 32}}},
      {"a turned call over both joins them",
       {backdrop, turnedOverBoth, here},
       {backdrop, turnedOverBoth, there},
       {{0, 0, 128, 32}}},
      {"a plain call over both does not",
       {backdrop, plainOverBoth, here},
       {backdrop, plainOverBoth, there},
       {{0, 0, 32, 32}, {96, 0, 32, 32}}},
      {"scattered changes draw the whole target", scattered, moved, {{0, 0, kW, kH}}},
  };
  for (const Case& c : cases) EXPECT_EQ(changed(c.last, c.now), c.area) << c.what;
}

TEST(FrameChanges, ACallThatChangesOnEveryFrameIsFoundOnceItHasForHalfASecond) {
  pw::FrameChanges changes;
  std::size_t steady = 0;
  int frames = 0;
  for (; frames < 100 && !steady; ++frames) {
    changes.begin();
    changes.add({1, {0, 0, kW, kH}});
    changes.add({2, {0, 0, 10, 10}});
    changes.add({std::uint64_t(100 + frames), {20, 20, 10, 10}});  // swings
    steady = changes.steadyChange(frames == 0);
  }
  EXPECT_EQ(steady, 2u) << "the calls beneath it are kept";
  EXPECT_EQ(frames, 31) << "after 30 frames in a row that changed it";
  changes.begin();
  changes.add({1, {0, 0, kW, kH}});
  EXPECT_EQ(changes.steadyChange(true), 0u) << "a fresh frame starts counting again";
}

}  // namespace
