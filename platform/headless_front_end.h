#pragma once
// The front end of runs without a window (tests, scripted demos, QA, the control protocol):
// fixed 1/60 s frames as fast as the machine goes, nothing drawn or heard, input written
// by whoever drives the game (the protocol).
#include "platform/front_end.h"

namespace pw {

class HeadlessFrontEnd : public FrontEnd {
 public:
  // What the game knows of the network stays as whoever made the engine set it (the
  // command line).
  double nextFrameSeconds() override { return 1.0 / 60; }
  bool readInput(Input&) override { return true; }
};

}  // namespace pw
