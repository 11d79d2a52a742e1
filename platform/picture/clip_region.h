#pragma once
// Masks as screen rectangles: the part of the screen where a masked sprite may show is
// (inside any revealing mask, or anywhere when there is none) and outside every hiding
// mask, kept as disjoint rectangles so each can be one clip rect.
#include <vector>

namespace pw {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect intersect(const PixelRect& a, const PixelRect& b);
// Whether `part` lies within `whole`.
bool contains(const PixelRect& whole, const PixelRect& part);
// a minus b as at most four disjoint rectangles.
std::vector<PixelRect> subtract(const PixelRect& a, const PixelRect& b);
std::vector<PixelRect> visibleRegion(const PixelRect& screen, const std::vector<PixelRect>& reveal,
                                     const std::vector<PixelRect>& hide);
long long area(const std::vector<PixelRect>& region);

}  // namespace pw
