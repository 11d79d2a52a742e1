#pragma once
// When the mouse cursor shows: not while a touch screen is being used, and not after a few
// seconds without mouse movement; any mouse movement brings it back. Times are the front
// end's real seconds.
namespace pw {

class CursorRule {
 public:
  static constexpr double kIdleSeconds = 3;

  void touched() { touching_ = true; }
  void mouseMoved(double now) {
    touching_ = false;
    lastMove_ = now;
  }
  bool visible(double now) const { return !touching_ && now - lastMove_ < kIdleSeconds; }

 private:
  bool touching_ = false;
  double lastMove_ = 0;  // the cursor shows for the first seconds of a run
};

}  // namespace pw
