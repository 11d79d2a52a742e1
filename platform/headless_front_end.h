#pragma once
// The front end of runs without a window (tests, scripted demos, QA, the control protocol):
// fixed 1/60 s frames as fast as the machine goes, nothing drawn or heard, input written
// by whoever drives the game (the protocol), clip lengths from the sound recipes.
#include <functional>
#include <string>
#include <utility>

#include "platform/device.h"
#include "platform/front_end.h"

namespace pw {

class HeadlessFrontEnd : public FrontEnd {
 public:
  // lengths: the clips' lengths (clipLengths of the scene folder's sounds); online: what the
  // game is told of the network.
  HeadlessFrontEnd(std::function<double(const std::string&)> lengths, bool online)
      : lengths_(std::move(lengths)), online_(online) {}

  void start(Device& device) override { device.online = online_; }
  double nextFrameSeconds() override { return 1.0 / 60; }
  bool readInput(Input&) override { return true; }
  double clipLength(const std::string& clip) const override { return lengths_(clip); }

 private:
  std::function<double(const std::string&)> lengths_;
  bool online_;
};

}  // namespace pw
