#include "platform/sdl/window.h"

#include <iostream>

namespace pw::sdl {

bool displayAvailable() { return false; }
int runWindow(Engine&, const RunOptions&) {
  std::cerr << "pedalworks: no window front end yet\n";
  return 1;
}
std::function<std::string(const std::string&)> offscreenShooter(Engine&) { return {}; }

}  // namespace pw::sdl
