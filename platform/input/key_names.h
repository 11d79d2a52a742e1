#pragma once
// The names the engine knows keys by (Input::key), from a keyboard key's USB HID usage (the
// keyboard page's numbers, which are also SDL's scancodes): where a key lies, not what the
// layout prints on it, so the number row gives its digits on every layout, shifted or not.

namespace pw {

// Tab (Shift+Tab with shift), Return and the keypad's Enter, space, the arrows, and the
// digits of the number row and, with Num Lock on, of the keypad (with it off, the keypad's
// 8, 2, 4 and 6 are its arrows, as the desktop and the browser take them); nullptr for any
// other key.
const char* keyNameOfUsage(int usage, bool shift, bool numLock);

}  // namespace pw
