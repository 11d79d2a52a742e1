#pragma once
// The single pointer (mouse or the one tracked touch) in world coordinates, and the back
// key. Front ends and the control protocol write it; the engine reads it once per frame.
#include "platform/base/math.h"

namespace pw {

struct Input {
  Vec2 pointer;
  bool pointerDown = false;
  bool backHeld = false;

  // Derived by the engine at the start of every frame.
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool wasDown = false;
};

}  // namespace pw
