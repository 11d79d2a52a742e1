#pragma once
// The front end of runs without a window (tests, scripted demos, QA, the control protocol):
// fixed 1/60 s frames as fast as the machine goes, nothing drawn or heard, input written
// by whoever drives the game (the protocol), clip lengths from the sound recipes.
#include <functional>
#include <string>
#include <utility>

#include "platform/front_end.h"

namespace pw {

class HeadlessFrontEnd : public FrontEnd {
 public:
  // lengths: the clips' lengths (clipLengths of the scene folder's sounds). What the game
  // knows of the network stays as whoever made the engine set it (the command line).
  explicit HeadlessFrontEnd(std::function<double(const std::string&)> lengths)
      : lengths_(std::move(lengths)) {}

  double nextFrameSeconds() override { return 1.0 / 60; }
  bool readInput(Input&) override { return true; }
  double clipLength(const std::string& clip) const override { return lengths_(clip); }

 private:
  std::function<double(const std::string&)> lengths_;
};

}  // namespace pw
