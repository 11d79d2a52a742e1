/*
 * Works out where a frame's pictures fall on screen and at how many pixels each is made. viewFor
 * gives the view to measure with; pictureArea finds a draw item's sprite, stretches a backdrop
 * through coverPicture and tells whether it is on screen, while coversPicture and shownPart repeat
 * that stretch so that they judge the same corners. PictureSizes then decides from frame to frame
 * whether an object keeps its own size, and changingSize gives one when it does not.
 * firstFramePictures uses pictureArea ahead of any drawing.
 */
#include "platform/picture/picture_sizing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/pixels.h"
#include "platform/picture/quad_copy.h"

namespace pw {
namespace {

float distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

View viewFor(const Engine& engine, int w, int h) {
  const SceneObject* cam = engine.mainCamera();
  if (!cam) return View(w, h);
  const Vec3 p = cam->worldPosition();
  return View(w, h, {p.x, p.y}, 2 * cam->camera->halfHeight);
}

PixelRect picturePixels(const View& view) {
  const WorldRect r = view.picture();
  const Vec2 a = view.toScreen({r.left, r.top}), b = view.toScreen({r.right, r.bottom});
  // The edges are rounded, not the width and height, so the size is the difference of two
  // whole-pixel edges.
  const int x0 = roundPixels(a.x), y0 = roundPixels(a.y);
  const int x1 = roundPixels(b.x), y1 = roundPixels(b.y);
  return intersect(PixelRect{x0, y0, x1 - x0, y1 - y0},
                   PixelRect{0, 0, view.pixelWidth(), view.pixelHeight()});
}

PixelRect toPixels(const View& view, const WorldRect& r) {
  const Vec2 a = view.toScreen({r.left, r.top}), b = view.toScreen({r.right, r.bottom});
  // Edges at 10.4 and 20.6 give 10 and 21, a width of 11; unlike picturePixels, the result is not
  // cut to the output.
  const int x0 = floorPixels(a.x), y0 = floorPixels(a.y);
  const int x1 = ceilPixels(b.x), y1 = ceilPixels(b.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::array<Vec2, 4> coverPicture(std::array<Vec2, 4> q, const Transform2D& t, const View& view) {
  if (t.b != 0 || t.c != 0) return q;
  const WorldRect b = bounds(q), ref = view.reference(), vis = view.picture();
  constexpr float eps = 0.01f;
  if (b.left > ref.left + eps || b.right < ref.right - eps || b.bottom > ref.bottom + eps ||
      b.top < ref.top - eps)
    return q;
  const Vec2 c{(ref.left + ref.right) / 2, (ref.bottom + ref.top) / 2};
  // One factor for both axes keeps the picture's proportions, and starting at 1 it never shrinks.
  // A backdrop from -8 to 8 where -10 to 10 shows needs 10 / 8 = 1.25. Sides are measured one by
  // one, as the backdrop may lie off centre, and the neediest decides.
  float k = 1;
  auto need = [&](float visible, float have) {
    if (have > 1e-4f) k = std::max(k, visible / have);
  };
  need(c.x - vis.left, c.x - b.left);
  need(vis.right - c.x, b.right - c.x);
  need(c.y - vis.bottom, c.y - b.bottom);
  need(vis.top - c.y, b.top - c.y);
  if (k > 1)
    for (Vec2& p : q) p = {c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k};
  return q;
}

bool offScreen(const std::array<Vec2, 4>& q, const View& view) {
  // Compares the box around the corners, so a turned picture may count as on screen when only its
  // box reaches in; one that just touches the edge counts too.
  const WorldRect b = bounds(q), v = view.picture();
  return b.right < v.left || b.left > v.right || b.top < v.bottom || b.bottom > v.top;
}

const SpriteInfo* materialTexture(const Engine& engine, const SceneObject& o,
                                  const SpriteCollection*& c) {
  const std::string& name = o.material->texture;
  const SpriteCollection* own =
      o.sprite ? engine.sprites().collection(o.sprite->collection) : nullptr;
  return engine.sprites().spriteInAny(own, name, c);
}

bool pictureArea(const Engine& engine, const DrawItem& item, const View& view,
                 const SpriteCollection*& c, const SpriteInfo*& info, Vec2& pixels) {
  const float ppu = view.pixelsPerUnit();
  auto span = [&](const std::array<Vec2, 4>& q) {
    // Measured along the picture's own sides, not its box, so turning an object does not change
    // the size its picture is made at.
    pixels = {distance(q[0], q[1]) * ppu, distance(q[0], q[3]) * ppu};
    return !offScreen(q, view);
  };
  switch (item.kind) {
    case DrawItem::Kind::sprite: {
      const SceneObject& o = *item.object;
      c = engine.sprites().collection(o.sprite->collection);
      info = c ? c->byName(o.sprite->name) : nullptr;
      if (!info) return false;
      const Transform2D t = o.worldTransform();
      return span(coverPicture(spriteQuad(t, *info), t, view));
    }
    case DrawItem::Kind::material: {
      info = materialTexture(engine, *item.object, c);
      return info && span(rectQuad(item.object->worldTransform(), item.object->material->size));
    }
    case DrawItem::Kind::particle: {
      const Particle& p = *item.particle;
      if (p.sprite.empty()) return false;
      c = engine.sprites().collection("common");
      info = c ? c->byName(p.sprite) : nullptr;
      if (!info) return false;
      // The longer side becomes the particle's size: a 2 x 1 sprite at size 0.5 and 100 pixels a
      // unit has k = 25 and covers 50 x 25 pixels.
      const float k = p.size * ppu / std::max(info->size.x, info->size.y);
      pixels = {info->size.x * k, info->size.y * k};
      return true;
    }
    default:
      return false;
  }
}

bool coversPicture(const Engine& engine, const DrawItem& item, const SpriteCollection* collection,
                   const SpriteInfo& info, const View& view) {
  if (item.kind != DrawItem::Kind::sprite || item.object->sprite->tint.a < 1 ||
      !item.object->sprite->maskGroup.empty())
    return false;
  const Transform2D t = item.object->worldTransform();
  if (t.b != 0 || t.c != 0 ||
      engine.sprites().collection(item.object->sprite->collection) != collection)
    return false;
  // No tolerance here, unlike in coverPicture: a side that falls short by anything would let what
  // lies beneath show.
  const WorldRect b = bounds(coverPicture(spriteQuad(t, info), t, view)), v = view.picture();
  return !(b.left > v.left || b.right < v.right || b.bottom > v.bottom || b.top < v.top);
}

std::optional<PixelRect> shownPart(const SceneObject& o, const SpriteInfo& info, const View& view,
                                   int w, int h) {
  const Transform2D t = o.worldTransform();
  std::array<Vec2, 4> screen = coverPicture(spriteQuad(t, info), t, view);
  for (Vec2& p : screen) p = view.toScreen(p);
  const QuadCopy copy = quadCopy(screen, w, h, 0, 0, 1, 1);  // as the drawing places it
  if (copy.kind != QuadCopy::Kind::oneToOne) return std::nullopt;
  // Cut in screen pixels, then moved to the picture's own: a copy 1000 wide placed at x = -100 on
  // a picture 800 wide shows 800 pixels from x = 100.
  PixelRect part = intersect(picturePixels(view), copy.at);
  part.x -= copy.at.x, part.y -= copy.at.y;
  if (part.empty() || part == PixelRect{0, 0, w, h}) return std::nullopt;
  return part;
}

bool rasterised(int w, int h) {
  return w > 0 && h > 0 && w <= kLargestPicture && h <= kLargestPicture;
}

void PictureSizes::endFrame() {
  // The test for gone is the one held uses for a break, so forgetting an entry changes no answer:
  // if the object returns, it counts as new and is held either way.
  if (frame_ % 600 == 0)  // forget objects that are gone
    std::erase_if(seen_, [&](const auto& kv) { return kv.second.frame + 1 < frame_; });
}

// Needs beginFrame first, as frame 0 marks an object not seen yet, and one call an object in each
// frame, as `same` counts calls.
std::optional<PictureSize> PictureSizes::held(ObjectId id, float pw, float ph) {
  const int ew = std::clamp(roundPixels(pw), 1, kLargestPicture);
  const int eh = std::clamp(roundPixels(ph), 1, kLargestPicture);
  Seen& seen = seen_[id];
  // New, back after a break, or the same size for a few frames: held still; and one held
  // still stays so while its size does not change.
  const bool back = seen.frame == 0 || seen.frame + 1 < frame_;  // frames count from 1
  const bool same = !back && seen.w == ew && seen.h == eh;
  seen.same = same ? seen.same + 1 : 0;
  // An object 100 wide on frame 1 is held as new; at 110 on frame 2 it is let go, and staying at
  // 110 it is held again on frame 5, when `same` reaches 3.
  seen.held = back || (same && seen.held) || seen.same >= kStillFrames;
  seen.w = ew, seen.h = eh, seen.frame = frame_;
  if (seen.held) return PictureSize{ew, eh};
  return std::nullopt;
}

PictureSize changingSize(float pw, float ph, std::optional<PictureSize> have) {
  // A picture 100 wide stands in for wanted widths from 50 to 125, so it is enlarged by at most a
  // quarter and never shrunk below half; both sides must fit.
  if (have && have->w >= 0.8f * pw && have->h >= 0.8f * ph && have->w <= 2 * pw &&
      have->h <= 2 * ph)
    return *have;
  return {rasterBucket(pw), rasterBucket(ph)};
}

std::vector<PicturePick> firstFramePictures(const Engine& engine,
                                            const std::vector<Particle>& particles, int w, int h) {
  const View view = viewFor(engine, w, h);
  const DrawList list = buildDrawList(engine, particles);
  std::vector<PicturePick> out;
  for (const DrawItem& item : list.items) {
    PicturePick p;
    Vec2 px;
    if (item.kind == DrawItem::Kind::particle ||
        !pictureArea(engine, item, view, p.collection, p.info, px))
      continue;
    // Rounded as in held, where a new object is held at once, so the first frame asks for these
    // same sizes.
    p.w = roundPixels(px.x), p.h = roundPixels(px.y);
    if (rasterised(p.w, p.h)) out.push_back(p);
  }
  return out;
}

}  // namespace pw
