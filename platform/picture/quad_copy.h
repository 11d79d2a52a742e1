#pragma once
// How a picture's quad on screen is drawn by a renderer that copies rectangles: pictures
// that are only moved, scaled, turned or mirrored are one copy, which every renderer
// samples exactly, and one of its own size unturned is copied one to one; a sheared one (a
// turned child of an unevenly scaled parent) falls back to two textured triangles.
#include <array>

#include "platform/base/math.h"
#include "platform/picture/clip_region.h"
#include "platform/picture/turned_blend.h"

namespace pw {

struct QuadCopy {
  enum class Kind { none, oneToOne, turned, triangles };
  Kind kind = Kind::none;  // none: too thin to show
  PixelRect at;            // oneToOne: where the whole picture goes
  PixelRect src;           // turned: the part of the picture, in its pixels
  FloatRect dst;           // turned: where it goes before it is turned about its centre
  double angle = 0;        // turned: degrees
  bool flipped = false;    // turned: mirrored top to bottom
};

// `screen`: the quad's corners in pixels (bottom left, bottom right, top right, top left);
// the picture is w x h pixels and shows from (u0, v0) to (u1, v1) of itself.
QuadCopy quadCopy(const std::array<Vec2, 4>& screen, int w, int h, float u0, float v0, float u1,
                  float v1);

}  // namespace pw
