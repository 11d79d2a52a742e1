#pragma once
#include <cstdint>

namespace pw {

// Game time and real time of the current frame; headless both advance by the fixed step.
struct Clock {
  double gameTime = 0;
  double realTime = 0;
  double frameTime = 0;  // duration of the current frame in seconds
  std::uint64_t frame = 0;
};

}  // namespace pw
