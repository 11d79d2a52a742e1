#pragma once
// Game controllers in the page. The browser tells which of a pad's buttons are held (the
// Gamepad API's standard layout), read once a frame; a button going down is the key a
// controller gives on the desktop: the D-pad moves the focus, A acts, B puts back. A button
// held down is one press: the desktop's controllers do not repeat either.
#include <array>
#include <cstdint>
#include <vector>

namespace pw::web {

class GamePads {
 public:
  static constexpr int kPads = 8;  // more than any browser lists

  // The keys of the buttons of pad `index` that went down since it was last read; bit b of
  // `held` is button b. A pad the browser no longer lists reads as nothing held.
  std::vector<const char*> read(int index, std::uint32_t held);

 private:
  std::array<std::uint32_t, kPads> held_{};
};

}  // namespace pw::web
