#include "stations/assembly_station.h"

#include "drag/dg.h"
#include "frame/numbered.h"
#include "platform/engine.h"

using pw::Ease;
using pw::TweenKind;
namespace at = assembly;

void AssemblyStation::setUp() {
  for (int i = 0; i < row_.parts; ++i) setPressable(at::kPartButtons[i], false);
  setPressable("machinebtn", false);
  item();
  name_.clear();  // class-wide: a revisit starts clean
  hintname_.clear();
  for (int i = 1; i <= row_.parts; ++i) tint(numbered("Arrow", i), 0);
  afterSetUp();
}

// The buttons come in from their places off-screen; the last one to land starts the station.
void AssemblyStation::item() {
  const bool third = row_.parts == 3;
  tween(pw::moveTo("frontbtn", at::kFrontButton, 1, 0, Ease::spring));
  tween(pw::moveTo("backbtn", row_.backButton.to, 1, row_.backButton.delay, Ease::spring));
  if (third) tween(pw::moveTo("handlebtn", at::kHandleButton, 1, 0.2f, Ease::spring));
  tween(pw::moveTo("machinebtn", row_.machineButton.to, 1, row_.machineButton.delay, Ease::spring)
            .then(pw::call<&AssemblyStation::btn>()));
}

void AssemblyStation::btn() {
  name_ = need("item1").name();
  activate("frontbtn");
  for (int i = 1; i < row_.parts; ++i) tint(at::kPartButtons[i], 0.5f);
  tint("machinebtn", 0.5f);
}

void AssemblyStation::front() {
  pressPartButton("frontbtn");
}
void AssemblyStation::back() {
  pressPartButton("backbtn");
}
void AssemblyStation::handle() {
  pressPartButton("handlebtn");
}

void AssemblyStation::bringPart(float delay) {
  tween(pw::moveTo(name_, at::kPickUp, 1, delay, Ease::easeOutBounce)
            .then(pw::call<&AssemblyStation::itemD>()));
}

void AssemblyStation::pressPartButton(std::string_view button) {
  bringPart(0.1f);
  spend(button);
  play("slidesound");
}

void AssemblyStation::itemD() {
  makeDraggable(need(name_));
  downArrow(at::kPickUpArrow.x, at::kPickUpArrow.y);
}

// A part is on the frame: the next part waits above the view with its own picture and its
// button wakes up; after the last part the machine button does.
void AssemblyStation::itemmove() {
  fixSound();
  ++counter;
  if (counter < row_.parts) {
    pw::SceneObject& part = need(numbered("item", counter));
    part.setName(numbered("item", counter + 1));
    name_ = part.name();
    activate(at::kPartButtons[counter]);
    part.localPosition = {at::kWaiting.x, at::kWaiting.y, 0};
    part.setSpriteName(std::string(row_.pictures[counter]));
    part.setTint(pw::white(1));  // the drop hid it
    burst(numbered("fixpar", counter));
  } else if (counter == row_.parts) {
    activate("machinebtn");
    burst(numbered("fixpar", counter));
  }
}

void AssemblyStation::makeDraggable(pw::SceneObject& o) const {
  o.addBehaviour<dg>()->rules = &rules_;
}

void AssemblyStation::machine() {
  tween(pw::moveTo("machine", at::kParking, 1, 0.1f, Ease::easeOutBounce)
            .then(pw::call<&AssemblyStation::machineD>()));
  spend("machinebtn");
  play("slidesound");
}

void AssemblyStation::machineD() {
  makeDraggable(need("machine"));
  downArrow(at::kPickUpArrow.x, at::kPickUpArrow.y);
}
