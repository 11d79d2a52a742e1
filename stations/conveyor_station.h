#pragma once
// The two conveyor stations, Scene3 and Scene4: three forms ride in one after another on
// the belt "move", each is worked at the machine and rides out to the right, goes back to
// its start off-screen left, and after the third the station is done.
#include "frame/step_scene.h"

class ConveyorStation : public StepScene {
  PW_TABLES(ConveyorStation, StepScene)
 public:
  // A form has ridden out: the next one comes, or the station ends.
  void resetitem();

  static constexpr auto callTable() {
    return std::array{pw::member<&ConveyorStation::resetitem>("resetitem")};
  }

 protected:
  explicit ConveyorStation(float formY) : formY_(formY) {}

  virtual void moveitem() = 0;
  // What the station undoes on a form that has come back.
  virtual void putBack() = 0;

  // The form "empty" rides to the machine; `then` runs when it is there.
  void rideIn(pw::CallName then);
  // The worked form rides out to the right, into resetitem.
  void rideOut();
  void belt(bool running);

  int counter = 0;  // forms done and sent away

 private:
  const float formY_;
};
