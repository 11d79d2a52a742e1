// A window's frame rate over 8 s of a fake clock, for presents that wait for the display
// at several rates and for one that returns at once.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Paced {
  int frames = 0;
  double longestGap = 0;  // between frames shown
};

// One loop: the frame's work, the present (waiting for the next refresh when the display
// has a rate), then the pacer's wait, slept in whole milliseconds rounded down.
Paced play(double work, double refreshHz) {
  const double period = 1.0 / 60;
  double now = 0, lastShown = 0;
  pw::FramePacer pacer(period, now);
  Paced run;
  while (now < 8) {
    now += work;
    if (refreshHz > 0) now = std::ceil(now * refreshHz - 1e-9) / refreshHz;
    if (run.frames > 0) run.longestGap = std::max(run.longestGap, now - lastShown);
    lastShown = now;
    ++run.frames;
    now += std::floor(pacer.waitAfterFrame(now) * 1000) / 1000;
  }
  return run;
}

TEST(FramePacer, HoldsSixtyFramesASecondWhateverThePresentDoes) {
  struct Case {
    const char* what;
    double work, refreshHz;
    int minFrames, maxFrames;
    double longestGap;
  };
  const Case cases[] = {
      {"a present that returns at once", 0.002, 0, 478, 482, 0.0175},
      {"a light frame, no present wait", 0.0001, 0, 478, 482, 0.0175},
      {"a present that waits for 60 Hz", 0.004, 60, 470, 481, 0.0170},
      {"a present that waits for 144 Hz", 0.004, 144, 470, 482, 0.0210},
      {"frames slower than the rate", 0.025, 0, 315, 321, 0.026},
  };
  for (const Case& c : cases) {
    const Paced r = play(c.work, c.refreshHz);
    EXPECT_GE(r.frames, c.minFrames) << c.what;
    EXPECT_LE(r.frames, c.maxFrames) << c.what;
    EXPECT_LE(r.longestGap, c.longestGap) << c.what;
  }
}

}  // namespace
