#pragma once
// The pictures a scene shows, each at the size it takes on screen: every sprite, animation
// frame and material of its objects, exactly as the scene loader makes them. A front end
// rasterises them ahead while the loading screen shows, so the scene opens without a stall.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/picture/sprite_catalog.h"

namespace pw {

class Engine;

struct ScenePicture {
  const SpriteCollection* collection = nullptr;
  const SpriteInfo* info = nullptr;
  Vec2 pixels;
};

// The scene is made, objects only, in an engine of its own on the same scene folder.
// Empty (after one warning) when the scene cannot be read; its own load reports why.
std::vector<ScenePicture> scenePictures(const Engine& engine, const std::string& scene,
                                        float pixelsPerUnit);

}  // namespace pw
