#pragma once
// The pictures of a scene that is about to open, read from its scene data: each sprite,
// animation frame and material at the size its object's scale gives it on screen, so
// they can be rasterised while the loading screen shows.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sprite_catalog.h"

namespace pw {
class Engine;
}

namespace pw::sdl {

class Painter;

struct ScenePicture {
  const SpriteCollection* collection = nullptr;
  const SpriteInfo* info = nullptr;
  Vec2 pixels;
};

// Empty (after one warning) when the scene cannot be read; its own load reports why.
std::vector<ScenePicture> scenePictures(const std::filesystem::path& sceneRoot,
                                        const std::string& scene, const SpriteCatalog& catalog,
                                        float pixelsPerUnit);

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
