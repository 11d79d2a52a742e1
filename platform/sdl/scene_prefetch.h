#pragma once
// The pictures of the scene that is about to open, rasterised while the loading screen
// shows.
#include <string>

namespace pw {
class Engine;
}

namespace pw::sdl {

class Painter;

// While the loading screen shows, the scene it opens next has its pictures rasterised in
// the background, so that opening it does not stall a frame.
class NextScenePictures {
 public:
  // Call after each frame is drawn; `next` is the scene the loading screen opens.
  void update(const Engine& engine, Painter& painter, const std::string& next);

 private:
  std::string done_;  // the scene whose pictures were asked for on this loading screen
};

}  // namespace pw::sdl
