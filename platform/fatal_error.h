#pragma once
// A fault in scene data found while the game runs (a scene that cannot load) ends every
// front end's loop the same way: one line on stderr and this exit code.
#include <iostream>

#include "platform/engine.h"

namespace pw {

inline constexpr int kDataErrorExit = 2;

// True, after the report, when the engine has stopped on such a fault.
inline bool reportFatalError(const Engine& engine) {
  if (!engine.fatalError()) return false;
  std::cerr << "pedalworks: " << *engine.fatalError() << '\n';
  return true;
}

}  // namespace pw
