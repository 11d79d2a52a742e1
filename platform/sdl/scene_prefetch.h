#pragma once
// The pictures of the scene that is about to open, rasterised while the loading screen
// shows.
#include <string>

namespace pw {
class Engine;
}

namespace pw::sdl {

class Painter;

// While the engine knows which scene comes next, that scene has its pictures rasterised
// in the background, so that opening it does not stall a frame.
class NextScenePictures {
 public:
  // Call after each frame is drawn.
  void update(const Engine& engine, Painter& painter);

 private:
  std::string done_;  // the coming scene whose pictures were asked for
};

}  // namespace pw::sdl
