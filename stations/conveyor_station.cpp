/*
 * Each ride is a tween whose completion calls the next step: rideOut leads into resetitem, which
 * calls moveitem for another round until three forms are done.
 */
#include "stations/conveyor_station.h"

#include "platform/engine.h"

namespace {
constexpr int kForms = 3;
constexpr float kStartX = -6.61f, kStartZ = -1, kMachineX = 0.09f, kOutX = 6.53f;
constexpr float kInSeconds = 2.5f, kOutSeconds = 1.5f;
}  // namespace

void ConveyorStation::rideIn(pw::CallName then) {
  tween(pw::moveTo("empty", {kMachineX, formY_}, kInSeconds).then(then));
}

void ConveyorStation::rideOut() {
  tween(pw::moveTo("empty", {kOutX, formY_}, kOutSeconds)
            .then(pw::call<&ConveyorStation::resetitem>()));
}

void ConveyorStation::belt(bool running) {
  pw::SceneObject& belt = need("move");
  if (running)
    belt.playAnimation();
  else
    belt.stopAnimation();
}

void ConveyorStation::resetitem() {
  // Counted before the test: at 1 and 2 another ride starts, at 3 the flourish plays, and beyond
  // that nothing new starts.
  ++counter;
  belt(false);
  need("empty").localPosition = {kStartX, formY_, kStartZ};
  // Must precede moveitem, which reuses this same object.
  putBack();
  if (counter < kForms)
    moveitem();
  else if (counter == kForms)
    flourish({.x = 4.019166f, .y = -0.99f, .particles = allBursts()});
}
