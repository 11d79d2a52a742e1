#pragma once
// Turns the window's pointer and key events into one engine Input per frame, with at
// most one press or release per frame so that a quick tap between two frames is still
// seen, and names each frame as the control command that replays it: "press X Y",
// "move X Y", "release", "key back", "key Tab" (a key for the focus), or "" for a frame
// without change. Pointer
// positions are world coordinates; the pointer only moves while it is down.
#include <deque>
#include <string>

#include "platform/base/math.h"
#include "platform/input/input.h"

namespace pw {

class InputTimeline {
 public:
  void pointerDown(Vec2 world) { events_.push_back({Event::down, world}); }
  void pointerMove(Vec2 world) { events_.push_back({Event::move, world}); }
  void pointerUp() { events_.push_back({Event::up, {}}); }
  void backDown() { backHeld_ = backTapped_ = true; }
  void backUp() { backHeld_ = false; }
  void key(std::string name) { keys_.push_back(std::move(name)); }
  // Writes this frame's share of the pending events into `in`; returns its command.
  std::string nextFrame(Input& in);

 private:
  struct Event {
    enum Kind { down, move, up } kind;
    Vec2 at;
  };
  std::deque<Event> events_;
  std::deque<std::string> keys_;  // one a frame
  bool backHeld_ = false;
  bool backTapped_ = false;  // a press shorter than a frame still holds for one
};

// "press 1.25 -0.5": positions written so that they read back as the same float.
std::string pointerCommand(const char* verb, Vec2 at);

}  // namespace pw
