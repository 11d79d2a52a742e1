/*
 * Turns the scene's objects and the live particles into one sorted list of things to draw, with
 * the mask areas gathered beside it. An object can yield several items, for its picture, fill bar
 * and text, which differ in seq and perhaps in order. The small geometry helpers place a
 * rectangle's corners in the world and find the bounds around them.
 */
#include "platform/picture/draw_list.h"

#include <algorithm>
#include <limits>

#include "platform/engine.h"

namespace pw {

bool drawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.order != b.order) return a.order < b.order;
  if (a.z != b.z) return a.z > b.z;
  if (a.sceneOrder != b.sceneOrder) return a.sceneOrder < b.sceneOrder;
  return a.seq < b.seq;
}

Vec2 apply(const Transform2D& t, Vec2 p) {
  return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// The pivot is a fraction of the size and lands on the transform's origin: a pivot of 0.5 puts the
// corners half a size to either side.
std::array<Vec2, 4> rectQuad(const Transform2D& t, Vec2 size, Vec2 pivot) {
  const float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
  const float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
  return {apply(t, {x0, y0}), apply(t, {x1, y0}), apply(t, {x1, y1}), apply(t, {x0, y1})};
}

std::array<Vec2, 4> spriteQuad(const Transform2D& t, const SpriteInfo& info) {
  return rectQuad(t, info.size, info.pivot);
}

WorldRect bounds(const std::array<Vec2, 4>& q) {
  WorldRect r{q[0].x, q[0].y, q[0].x, q[0].y};
  for (const Vec2& p : q) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.bottom = std::min(r.bottom, p.y);
    r.top = std::max(r.top, p.y);
  }
  return r;
}

// Items point at the scene objects and into the particles vector, so the list must be used before
// either changes.
DrawList buildDrawList(const Engine& engine, const std::vector<Particle>& particles) {
  DrawList list;
  for (ObjectId id : engine.world().order()) {
    const SceneObject* o = engine.get(id);
    if (!o || o->pendingDestroy() || !o->activeInHierarchy()) continue;
    const bool hasSprite = o->sprite && !o->sprite->name.empty();
    if (!hasSprite && !o->material && !o->fill && !o->text) continue;
    const Transform2D t = o->worldTransform();
    const int own = o->sprite ? o->sprite->sortingOrder : 0;
    DrawItem item{.order = own, .z = t.z, .sceneOrder = o->sceneOrder(), .object = o};
    if (hasSprite && o->sprite->mask) {
      if (const SpriteInfo* info = engine.sprites().sprite(o->sprite->collection, o->sprite->name))
        list.masks.push_back(
            {o->sprite->maskGroup, o->sprite->reveal, bounds(spriteQuad(t, *info))});
      // A mask only contributes its area: its own sprite, material, fill and text are not drawn.
      continue;
    }
    // A material takes the place of the sprite, though the sprite's sortingOrder still applies.
    if (o->material) {
      item.kind = DrawItem::Kind::material;
      list.items.push_back(item);
    } else if (hasSprite) {
      list.items.push_back(item);
    }
    const int overlay = o->sprite ? own : kOverlayOrder;
    if (o->fill) {
      DrawItem f = item;
      f.kind = DrawItem::Kind::fill;
      f.order = overlay;
      f.seq = 1;
      list.items.push_back(f);
    }
    if (o->text) {
      DrawItem x = item;
      x.kind = DrawItem::Kind::text;
      x.order = overlay;
      x.seq = 2;
      list.items.push_back(x);
    }
  }
  // Starts after the 0, 1 and 2 used by an object's own parts, so at equal order, depth and scene
  // order particles come after them.
  std::uint32_t seq = 3;
  for (const Particle& p : particles) {
    const SceneObject* emitter = engine.get(p.emitter);
    list.items.push_back(
        {.kind = DrawItem::Kind::particle,
         .order = p.sortingOrder,
         .z = p.z,
         .sceneOrder = emitter ? emitter->sceneOrder() : std::numeric_limits<std::uint64_t>::max(),
         .seq = seq++,
         .particle = &p});
  }
  std::stable_sort(list.items.begin(), list.items.end(), drawsBefore);
  return list;
}

}  // namespace pw
