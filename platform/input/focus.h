#pragma once
// Keys and a switch play the game exactly as a finger does. The focus steps through what
// the child can act on now (buttons that would answer a tap, objects that can be dragged):
// Tab and Shift+Tab in reading order, the arrows to the nearest in their direction. Space
// or Return taps a button, or picks a draggable up; the focus then steps through the
// places it can be put down, and Space or Return there brings it to that place as a
// finger's drag does (20 frames of movement, then letting go: the drag rules see the same
// events); Escape, or a game controller's B, puts it back. With scanning on (the parents'
// setting "Scan") the focus steps on by itself and the one switch (Space, Return, or a
// click anywhere) acts; scanning passes the grown-ups' controls by, and a parent's touch on
// one of them stays a touch. A ring drawn above
// everything shows the focus, round the focused object as it moves.
//
// Any other key a front end passes taps the button that answers to it (Behaviour::
// tappedByKey: the gate's digits), wherever the focus is, with the same press and release
// a finger gives it; such keys wait their turn, so a parent's quickly typed answer keeps
// every digit. A front end only passes the keys' names (Input::key); all of this is the
// engine's.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_id.h"

namespace pw {

class Engine;

class Focus {
 public:
  static constexpr int kDragFrames = 20;
  // The seconds between the steps of scanning, by the setting's value (0: no scanning).
  static constexpr std::array<double, 5> kScanSeconds{0, 1, 1.5, 2, 3};
  static constexpr int kRingOrder = 32000;  // above everything
  // The keys the focus answers itself.
  static constexpr std::array<std::string_view, 9> kKeys{
      "Tab", "Shift+Tab", "Return", "space", "Left", "Right", "Up", "Down", "Cancel"};
  // Keys that tap a button wait at most this many, each this long after the one before: a
  // button's press motion is over by then, so a second press cannot cut the first short.
  static constexpr std::size_t kWaitingKeys = 8;
  static constexpr double kKeyTapSeconds = 0.1;

  // At the start of a frame, before the pointer is delivered: the frame's key moves the
  // focus or acts, and a tap or a drag under way sets the pointer for this frame.
  void beforePointer(Engine& engine);
  // At the end of the frame: the ring goes round the focus; the pointer is left as the
  // front end gave it.
  void afterFrame(Engine& engine);

  // For the control protocol: the object with the focus and the object held, by name.
  std::optional<std::string> focusedName(const Engine& engine) const;
  std::optional<std::string> heldName(const Engine& engine) const;

 private:
  struct Target {
    ObjectId object;
    Vec2 at;  // where a finger would touch it
    FocusKind kind = FocusKind::none;
  };
  struct PointerFrame {
    Vec2 at;
    bool down = false;
  };

  std::vector<Target> targets(const Engine& engine) const;
  std::optional<Target> targetOf(const Engine& engine, ObjectId id) const;
  void key(Engine& engine, const std::string& name);
  void tapByKey(Engine& engine, const std::string& name);
  void stepBy(const Engine& engine, int direction);
  void toward(const Engine& engine, Vec2 direction);
  void act(Engine& engine);
  void putDown(Engine& engine);
  void putBack();
  void drop();
  void showRing(Engine& engine);
  ObjectId ringTarget(const Engine& engine) const;

  ObjectId focused_;
  // While an object is held: where the pointer holds it, and the places to put it down,
  // one of which has the focus.
  ObjectId held_;
  Vec2 holdAt_;
  std::vector<DropPlace> places_;
  int place_ = 0;
  std::deque<PointerFrame> gesture_;  // the pointer's next frames, as a finger would move
  // The front end's pointer, given back after a frame that the focus played.
  Vec2 ownPointer_;
  bool ownDown_ = false;
  bool played_ = false;
  bool wasDown_ = false, backWasHeld_ = false;
  bool swallowBack_ = false, swallowClick_ = false;
  double scanWaited_ = 0;
  std::deque<std::string> tapKeys_;  // keys waiting to tap their buttons
  double nextKeyTap_ = 0;            // the real time the next of them may tap
  ObjectId ring_;
};

}  // namespace pw
