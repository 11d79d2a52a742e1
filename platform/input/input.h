#pragma once
// The single pointer (mouse or the one tracked touch) in world coordinates, the back key,
// and the key that moves or acts with the focus. Front ends and the control protocol write
// it; the engine reads it once per frame.
#include <string>

#include "platform/base/math.h"

namespace pw {

struct Input {
  Vec2 pointer;
  bool pointerDown = false;
  bool backHeld = false;
  // A key pressed for the focus since the last frame, by the name the window gives it:
  // "Tab", "Shift+Tab", "Return", "space", "Left", "Right", "Up", "Down", "Cancel" (a
  // game controller's B: puts back what is held), or a digit "0" to "9" (the number row's
  // or the keypad's: it taps the button that answers to it). The engine takes it each frame.
  std::string key;

  // Derived by the engine at the start of every frame.
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool wasDown = false;
};

}  // namespace pw
