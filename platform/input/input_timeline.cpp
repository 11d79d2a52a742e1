#include "platform/input/input_timeline.h"

#include <cstdio>

namespace pw {

std::string pointerCommand(const char* verb, Vec2 at) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %.9g %.9g", verb, static_cast<double>(at.x),
                static_cast<double>(at.y));
  return buf;
}

std::string InputTimeline::nextFrame(Input& in) {
  if (backHeld_ || backTapped_) {  // the pointer waits while the back key is down
    backTapped_ = false;
    in.backHeld = true;
    return "key back";
  }
  in.backHeld = false;
  if (!keys_.empty()) {  // the pointer waits a frame for it, as for the back key
    in.key = std::move(keys_.front());
    keys_.pop_front();
    return "key " + in.key;
  }
  bool moved = false;
  while (!events_.empty()) {
    const Event e = events_.front();
    if (e.kind == Event::move) {
      if (in.pointerDown) in.pointer = e.at, moved = true;
    } else if (e.kind == Event::down && !in.pointerDown) {
      events_.pop_front();
      in.pointerDown = true;
      in.pointer = e.at;
      return pointerCommand("press", e.at);
    } else if (e.kind == Event::up && in.pointerDown) {
      if (moved) break;  // let the last position count for one frame before letting go
      events_.pop_front();
      in.pointerDown = false;
      return "release";
    }
    events_.pop_front();
  }
  return moved ? pointerCommand("move", in.pointer) : std::string();
}

}  // namespace pw
