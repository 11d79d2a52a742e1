#include "stations/collision_script.h"

#include <array>
#include <optional>
#include <string_view>

#include "drag/dg.h"
#include "frame/numbered.h"
#include "frame/step_scene.h"
#include "platform/engine.h"
#include "stations/assembly_station.h"

using pw::Ease;
using pw::TweenKind;

namespace {

// Where the drill sits on each spot of a frame, by the spot's tag and name.
struct Frame {
  std::string_view tag;
  int spots;
  std::array<pw::Vec2, 3> places;  // on "hint1", "hint2", "hint3"
};
constexpr std::array kFrames{
    Frame{"frame1", 2, {{{1.549773f, 0.5216413f}, {-0.4242272f, -0.5699716f}, {}}}},
    Frame{"frame2",
          3,
          {{{-0.3480211f, 0.1904619f}, {-0.5383303f, -1.061574f}, {1.585114f, 1.162972f}}}},
    Frame{"frame3",
          3,
          {{{2.493274f, -1.220396f}, {-0.1520033f, -1.176888f}, {-1.532392f, -1.295208f}}}},
    Frame{
        "frame4", 3, {{{2.248813f, -1.176332f}, {1.74837f, 1.525027f}, {-1.654706f, -1.066239f}}}},
};

const Frame* frameTagged(const std::string& tag) {
  for (const Frame& f : kFrames)
    if (f.tag == tag) return &f;
  return nullptr;
}

// 1 for "hint1" and so on, when the name is one of the frame's spots.
std::optional<int> spotNumber(const Frame& f, const std::string& name) {
  for (int i = 1; i <= f.spots; ++i)
    if (name == numbered("hint", i)) return i;
  return std::nullopt;
}

constexpr pw::Vec2 kArrowAway{-7.14f, 0.2948845f};
constexpr float kShakeDegrees = 3;
constexpr float kShakeSeconds = 2;
constexpr float kLeaveSeconds = 0.5f;

}  // namespace

void CollisionScript::onContactStay(const std::string& tag, const std::string& otherName) {
  const Frame* frame = frameTagged(tag);
  if (!frame) return;
  pw::SceneObject& machine = need("machine");
  // One touch is one drilling. The machine takes contacts only while it can be dragged: a
  // contact reported again on a later step, or by a second spot on the same step, finds it
  // locked; so does its slide in and its way back.
  dg* drag = machine.behaviour<dg>();
  if (!drag) return;
  rules_ = drag->rules;  // the station's, for the machine's way back
  drag->lock();
  const pw::CallName done = frame->spots == 2 ? pw::call<&CollisionScript::stopmachine>()
                                              : pw::call<&CollisionScript::stopmachine2>();
  tween(pw::shakeBy("machine", kShakeDegrees, kShakeSeconds).then(done));
  need("drillsound").playAudio();
  for (int i = 1; i <= frame->spots; ++i) need(numbered("Arrow", i)).setTint(pw::white(0));
  const std::optional<int> spot = spotNumber(*frame, otherName);
  if (!spot) return;  // counts as a drilling, but the machine stays where it is
  const pw::Vec2 at = frame->places[*spot - 1];
  machine.localPosition = {at.x, at.y, 0};
  pw::SceneObject& arrow = need(numbered("Arrow", *spot));
  engine().tweens().stopAll(arrow.id());
  arrow.localPosition = {kArrowAway.x, kArrowAway.y, 0};
  need(otherName).collider.reset();  // this spot is done
}

void CollisionScript::stopmachine() {
  finishDrilling(2);
}
void CollisionScript::stopmachine2() {
  finishDrilling(3);
}

void CollisionScript::finishDrilling(int spots) {
  need("drillsound").stopAudio();
  ++counter;
  if (counter < spots)
    sendMachineBack();
  else if (counter == spots)
    endStation(spots == 3);
}

void CollisionScript::sendMachineBack() {
  tween(pw::moveTo("machine", assembly::kParking, 0.5f, 0, Ease::easeOutBounce)
            .then(pw::call<&CollisionScript::machineD>()));
  need("machine").localRotation = {0, 0, 0};
  need(numbered("sound", engine().random().rangeInt(1, 9))).playAudio();
}

// Everything leaves the view and "next" drops in with the end of the station.
void CollisionScript::endStation(bool threeSpots) {
  tween(pw::moveTo("machine", {-7.30769f, -1.145573f}, kLeaveSeconds));
  tween(pw::moveTo("frontbtn", {7.05f, 0.5897691f}, kLeaveSeconds));
  tween(pw::moveTo("backbtn", {9.77f, -2.113339f}, kLeaveSeconds));
  tween(pw::moveTo("machinebtn", {-7.14f, 0.2948845f}, kLeaveSeconds));
  if (threeSpots) tween(pw::moveTo("handlebtn", {-7.14f, 0.2948845f}, kLeaveSeconds));
  playFlourish(engine(),
               {.x = 3.21f, .y = -0.4f, .delay = 0.3f, .particles = StepScene::allBursts()});
}

void CollisionScript::machineD() {
  pw::SceneObject& machine = need("machine");
  machine.addBehaviour<dg>()->rules = rules_;
  need("Arrow").setTint(pw::white(1));
  engine().tweens().stopAll(machine.id());
}
