#pragma once
// How the world meets the screen: the reference view of 10.24 x 6 world units around the
// camera is fitted whole and centred into any output size. The output shows the camera's
// 16:9 picture as far as it fits; beyond it is margin. Pure maths, no SDL, so the fit can
// be tested on its own.
#include <cmath>

#include "platform/base/math.h"
#include "platform/picture/picture_frame.h"

namespace pw {

class View {
 public:
  static constexpr float kReferenceWidth = 10.24f;
  static constexpr float kReferenceHeight = 6.0f;

  View() = default;
  // pixels: output size; center: the camera's world x, y; viewHeight: world units shown
  // vertically in the reference view (the camera's 2 x halfHeight).
  View(int pixelWidth, int pixelHeight, Vec2 center = {}, float viewHeight = kReferenceHeight);

  float pixelsPerUnit() const { return scale_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // Screen pixels have y down, world units y up.
  Vec2 toScreen(Vec2 world) const;
  Vec2 toWorld(Vec2 screen) const;
  // The reference view, everything the output shows, and the part of the camera's picture
  // it shows: the scene itself, with margin around it on screens of another shape.
  WorldRect reference() const;
  WorldRect visible() const;
  WorldRect picture() const;

 private:
  int width_ = 1, height_ = 1;
  Vec2 center_;
  float viewWidth_ = kReferenceWidth, viewHeight_ = kReferenceHeight;
  float scale_ = 1;
};

// The raster size to use for a picture that covers `pixels` on screen: rounded up to a
// step of a quarter octave, so a sprite that is scaled a little (a tween, a resize) reuses
// its picture instead of being rasterised again. Never below 4, capped at `cap`.
int rasterBucket(float pixels, int cap = 4096);

}  // namespace pw
