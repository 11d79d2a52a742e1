/*
 * Picks how to draw a screen quad by comparing its left edge with its bottom edge turned a quarter
 * turn. Edges that agree, or are exactly opposed, make one rectangle copy with an angle; the rest
 * become triangles. A whole, unturned picture close to its own size is copied one to one.
 */
#include "platform/picture/quad_copy.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/pixels.h"

namespace pw {

QuadCopy quadCopy(const std::array<Vec2, 4>& s, int tw, int th, float u0, float v0, float u1,
                  float v1) {
  QuadCopy out;
  const Vec2 ex{s[1].x - s[0].x, s[1].y - s[0].y}, ey{s[3].x - s[0].x, s[3].y - s[0].y};
  const float w = std::hypot(ex.x, ex.y), h = std::hypot(ey.x, ey.y);
  // Also keeps the divisions by w below away from zero.
  if (w < 1e-3f || h < 1e-3f) return out;
  const Vec2 up{ex.y / w * h, -ex.x / w * h};  // the picture's top, unmirrored
  // A 100 x 50 quad may be up to 1.05 pixels off a true rectangle.
  const float tolerance = 0.01f * std::max(w, h) + 0.05f;
  const bool upright = std::hypot(ey.x - up.x, ey.y - up.y) < tolerance;
  const bool flipped = std::hypot(ey.x + up.x, ey.y + up.y) < tolerance;
  if (!upright && !flipped) {
    out.kind = QuadCopy::Kind::triangles;
    return out;
  }
  const Vec2 mid{(s[0].x + s[2].x) / 2, (s[0].y + s[2].y) / 2};
  const double angle = std::atan2(ex.y, ex.x) / kDegToRad;
  const bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
  if (whole && !flipped && std::abs(angle) < 0.01 && std::abs(w - tw) < 0.75f &&
      std::abs(h - th) < 0.75f) {  // a picture of its on-screen size
    out.kind = QuadCopy::Kind::oneToOne;
    out.at = {roundPixels(mid.x - tw * 0.5f), roundPixels(mid.y - th * 0.5f), tw, th};
    return out;
  }
  out.kind = QuadCopy::Kind::turned;
  // A slice under half a pixel would round to nothing, so at least one pixel is read.
  out.src = {roundPixels(u0 * tw), roundPixels(v0 * th), std::max(1, roundPixels((u1 - u0) * tw)),
             std::max(1, roundPixels((v1 - v0) * th))};
  out.dst = {mid.x - w / 2, mid.y - h / 2, w, h};
  out.angle = angle;
  out.flipped = flipped;
  return out;
}

}  // namespace pw
