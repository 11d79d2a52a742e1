/*
 * Integer rectangle arithmetic for clipping: overlap, subtraction and, built on these, the region
 * left visible by masks. A rectangle ends just before x + w and y + h, so neighbours sharing an
 * edge do not overlap. The region is kept disjoint at each step, which lets its area be a plain
 * sum.
 */
#include "platform/picture/clip_region.h"

#include <algorithm>

namespace pw {

bool contains(const PixelRect& whole, const PixelRect& part) {
  return part.x >= whole.x && part.y >= whole.y && part.x + part.w <= whole.x + whole.w &&
         part.y + part.h <= whole.y + whole.h;
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<PixelRect> subtract(const PixelRect& a, const PixelRect& b) {
  const PixelRect c = intersect(a, b);
  if (c.empty()) return a.empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{a};
  std::vector<PixelRect> out;
  auto keep = [&](PixelRect r) {
    if (!r.empty()) out.push_back(r);
  };
  // The strips above and below take the full width and the side pieces only the overlap's height,
  // so no corner is covered twice. Cutting a centred 4 by 4 from a 10 by 10 leaves 30 + 30 + 12 +
  // 12 = 84.
  keep({a.x, a.y, a.w, c.y - a.y});                      // above
  keep({a.x, c.y + c.h, a.w, a.y + a.h - (c.y + c.h)});  // below
  keep({a.x, c.y, c.x - a.x, c.h});                      // left
  keep({c.x + c.w, c.y, a.x + a.w - (c.x + c.w), c.h});  // right
  return out;
}

namespace {

std::vector<PixelRect> minus(const std::vector<PixelRect>& region, const PixelRect& cut) {
  std::vector<PixelRect> out;
  for (const PixelRect& r : region)
    for (const PixelRect& piece : subtract(r, cut)) out.push_back(piece);
  return out;
}

}  // namespace

std::vector<PixelRect> visibleRegion(const PixelRect& screen, const std::vector<PixelRect>& reveal,
                                     const std::vector<PixelRect>& hide) {
  std::vector<PixelRect> region;
  // No reveal masks means the whole screen, whereas reveal masks that all miss the screen leave
  // nothing.
  if (reveal.empty()) {
    region.push_back(screen);
  } else {
    for (const PixelRect& r : reveal) {  // a union of disjoint pieces
      std::vector<PixelRect> fresh{intersect(r, screen)};
      if (fresh[0].empty()) continue;
      for (const PixelRect& old : region) fresh = minus(fresh, old);
      region.insert(region.end(), fresh.begin(), fresh.end());
    }
  }
  for (const PixelRect& h : hide) region = minus(region, h);
  return region;
}

long long area(const std::vector<PixelRect>& region) {
  long long a = 0;
  // Widened before multiplying, so the product is not computed in int.
  for (const PixelRect& r : region) a += static_cast<long long>(r.w) * r.h;
  return a;
}

}  // namespace pw
