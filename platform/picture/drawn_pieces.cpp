/*
 * Works out the geometry for materials, fill bars and masked items without drawing anything.
 * Shapes are laid out in the object's local space around its centre and reach the world through
 * its transform, while mask areas go the other way, from world bounds to pixels, before being
 * combined into clip rectangles.
 */
#include "platform/picture/drawn_pieces.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/base/math.h"
#include "platform/picture/picture_sizing.h"

namespace pw {

std::vector<MaterialTile> materialTiles(const Material& m, const Transform2D& t, Vec2 offset) {
  // Only the fractional part of the start matters. A start of 0.25 gives 0.25 to 1, then 0 to
  // 0.25, so the lengths still add up to one texture width. A fraction too small to see yields no
  // second sliver.
  auto pieces = [](float start) {  // [start, start + 1] cut at whole texture widths
    std::vector<std::pair<float, float>> out;
    const float f = start - std::floor(start);
    out.emplace_back(f, 1.0f);
    if (f > 1e-5f) out.emplace_back(0.0f, f);
    return out;
  };
  std::vector<MaterialTile> tiles;
  float lx = -m.size.x / 2;
  for (auto [ua, ub] : pieces(offset.x)) {
    const float w = (ub - ua) * m.size.x;
    float ly = -m.size.y / 2;
    for (auto [va, vb] : pieces(offset.y)) {  // v counts up from the picture's bottom
      const float h = (vb - va) * m.size.y;
      // The texture's v runs downwards while the local y runs up, hence the swap to 1 - vb and 1 -
      // va.
      tiles.push_back({{apply(t, {lx, ly}), apply(t, {lx + w, ly}), apply(t, {lx + w, ly + h}),
                        apply(t, {lx, ly + h})},
                       ua,
                       1 - vb,
                       ub,
                       1 - va});
      ly += h;
    }
    lx += w;
  }
  return tiles;
}

FillBars fillBars(const FillImage& f, const Transform2D& t) {
  FillBars out;
  auto bar = [&](const Transform2D& at, float x0, float x1, float h, const Color& color) {
    if (x1 - x0 <= 0 || h <= 0) return;
    out.bars[std::size_t(out.count++)] = {
        at, x0, x1, h, std::min({f.size.y / 2, (x1 - x0) / 2, h / 2}), color};
  };
  const float left = -f.size.x / 2, right = left + f.size.x * f.amount;
  bar(t, left, left + f.size.x, f.size.y, f.back);
  bar(t, left, right, f.size.y, f.color);
  // A soft shine along the top makes the bar read as a full, round tube.
  Transform2D shine = t;
  // Moves the shine along the bar's own y axis, so it follows rotation and scale. Being 0.3 of the
  // height tall and centred at 0.18, it spans 0.03 to 0.33, inside the top edge at 0.5.
  shine.tx += t.c * f.size.y * 0.18f;
  shine.ty += t.d * f.size.y * 0.18f;
  const float inset = f.size.y * 0.2f;
  // A filled part shorter than both insets has no room for a shine.
  if (right - left > 2 * inset)
    bar(shine, left + inset, right - inset, f.size.y * 0.3f, {1, 1, 1, 0.35f * f.color.a});
  return out;
}

std::vector<Vec2> roundedBarOutline(const RoundedBar& bar) {
  const float x0 = bar.x0, x1 = bar.x1, h = bar.height, r = bar.radius;
  constexpr int kSteps = 8;
  std::vector<Vec2> v;
  v.reserve(1 + 4 * (kSteps + 1));
  v.push_back(apply(bar.at, {(x0 + x1) / 2, 0}));
  const Vec2 centres[4] = {
      {x1 - r, h / 2 - r}, {x0 + r, h / 2 - r}, {x0 + r, -h / 2 + r}, {x1 - r, -h / 2 + r}};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kSteps; ++i) {
      // Each corner sweeps a quarter turn, starting at the right end's upper corner and going
      // anticlockwise in local space. With the centre this makes 1 + 4 * 9 = 37 points.
      const float a = (corner * 90.0f + i * 90.0f / kSteps) * kDegToRad;
      v.push_back(apply(
          bar.at, {centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)}));
    }
  return v;
}

std::optional<std::vector<PixelRect>> maskedRegion(const DrawList& list, const DrawItem& item,
                                                   const View& view, const PixelRect& picture) {
  const std::string* group =
      item.object && item.object->sprite && !item.object->sprite->maskGroup.empty()
          ? &item.object->sprite->maskGroup
          : nullptr;
  if (!group) return std::nullopt;
  std::vector<PixelRect> reveal, hide;
  for (const MaskArea& m : list.masks)
    if (m.group == *group) (m.reveal ? reveal : hide).push_back(toPixels(view, m.rect));
  // A group without any mask leaves the item unmasked. That differs from an empty region, which
  // means masked and fully hidden.
  if (reveal.empty() && hide.empty()) return std::nullopt;
  return visibleRegion(picture, reveal, hide);
}

}  // namespace pw
