#pragma once
// Holds a window's frames to a steady rate whatever its present does. A present that waits
// for the display leaves nothing to wait for; one that returns at once (some drivers claim
// to wait and do not) is held back to the frame's deadline, so the loop never spins.
// Deadlines lie on a fixed grid, so the rounding of each wait does not add up; a loop that
// falls more than a frame behind starts a new grid instead of rushing to catch up.
#include <algorithm>

namespace pw {

class FramePacer {
 public:
  // `start` is the time the first frame begins, in seconds of any steady clock.
  FramePacer(double period, double start) : period_(period), next_(start) {}

  // After a frame is shown, at time `now`: how long to wait before the next one begins.
  double waitAfterFrame(double now) {
    next_ += period_;
    if (next_ < now - period_) next_ = now;
    return std::max(0.0, next_ - now);
  }

 private:
  double period_;
  double next_;  // when the next frame is due to begin
};

}  // namespace pw
