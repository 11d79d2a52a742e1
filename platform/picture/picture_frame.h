#pragma once
// The picture a scene is made for: 16:9 around the camera, as high as the camera sees.
// Objects wait beyond it; a window of another shape shows it whole or cut to the window,
// and whatever it shows around it is margin, drawn but never touched.
#include "platform/base/math.h"

namespace pw {

struct WorldRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  bool overlaps(const WorldRect& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

inline WorldRect intersect(const WorldRect& a, const WorldRect& b) {
  return {std::fmax(a.left, b.left), std::fmax(a.bottom, b.bottom), std::fmin(a.right, b.right),
          std::fmin(a.top, b.top)};
}

constexpr float kPictureAspect = 16.0f / 9.0f;

inline WorldRect pictureFrame(Vec2 centre, float height) {
  const float hw = height * kPictureAspect / 2, hh = height / 2;
  return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

}  // namespace pw
