#pragma once
// The pictures a scene shows, each at the size it takes on screen: every sprite, animation
// frame and material of its objects, exactly as the scene loader makes them. A front end
// rasterises them ahead while the loading screen shows, so the scene opens without a stall,
// and those of objects hidden at first once it has opened.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/picture/clip_region.h"
#include "platform/picture/sprite_catalog.h"

namespace pw {

class Engine;

struct ScenePicture {
  const SpriteCollection* collection = nullptr;
  const SpriteInfo* info = nullptr;
  Vec2 pixels;
  // Of a backdrop larger than the screen, the part that shows when the scene opens, in the
  // picture's own pixels: only that part need be kept once it is made. Nothing: all of it.
  std::optional<PixelRect> part;
  // Its object (or a parent) is inactive when the scene opens: shown later if at all, so it
  // need not be made before the scene opens.
  bool hidden = false;
};

// The scene is made, objects only, in an engine of its own on the same scene folder, and
// seen through its camera on a screen of pixelWidth x pixelHeight. Empty (after one
// warning) when the scene cannot be read; its own load reports why.
std::vector<ScenePicture> scenePictures(const Engine& engine, const std::string& scene,
                                        float pixelsPerUnit, int pixelWidth = 1280,
                                        int pixelHeight = 720);

}  // namespace pw
