#pragma once
// What one frame draws, in order: sorting order ascending, then farther (larger world z)
// first, then scene order. Sprites, repeated materials, fill bars, texts and particles
// share that order. No SDL here, so the order can be tested without a screen.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picture/sprite_catalog.h"
#include "platform/picture/view.h"
#include "platform/scene/particles.h"
#include "platform/scene/scene_object.h"

namespace pw {

class Engine;

// Fill bars and texts that have no sprite of their own sort here: above the scene's art,
// below the exit dialog.
constexpr int kOverlayOrder = 500;

struct DrawItem {
  enum class Kind { sprite, material, fill, text, particle };
  Kind kind = Kind::sprite;
  int order = 0;
  float z = 0;
  std::uint64_t sceneOrder = 0;
  std::uint32_t seq = 0;  // keeps an object's own parts and particles in a stable order
  const SceneObject* object = nullptr;
  const Particle* particle = nullptr;
};

struct MaskArea {
  std::string group;
  bool reveal = false;
  WorldRect rect;  // world bounds of the mask's sprite
};

struct DrawList {
  std::vector<DrawItem> items;
  std::vector<MaskArea> masks;
};

bool drawsBefore(const DrawItem& a, const DrawItem& b);
DrawList buildDrawList(const Engine& engine, const std::vector<Particle>& particles);

// The sprite's picture corners in world units: bottom left, bottom right, top right, top
// left, through the object's world transform.
std::array<Vec2, 4> spriteQuad(const Transform2D& t, const SpriteInfo& info);
std::array<Vec2, 4> rectQuad(const Transform2D& t, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
WorldRect bounds(const std::array<Vec2, 4>& quad);
Vec2 apply(const Transform2D& t, Vec2 local);

}  // namespace pw
