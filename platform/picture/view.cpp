/*
 * Fits a reference view of fixed shape into an output of any size, and maps points both ways with
 * the one scale and centre the constructor works out.
 */
#include "platform/picture/view.h"

#include <algorithm>

#include "platform/picture/pixels.h"

namespace pw {

View::View(int pixelWidth, int pixelHeight, Vec2 center, float viewHeight)
    : width_(std::max(1, pixelWidth)), height_(std::max(1, pixelHeight)), center_(center) {
  viewHeight_ = viewHeight > 0 ? viewHeight : kReferenceHeight;
  viewWidth_ = viewHeight_ * kReferenceWidth / kReferenceHeight;
  // The smaller ratio wins, so neither side is cut off: 1920x1080 at the default height gives
  // min(187.5, 180) = 180 pixels per unit.
  scale_ = std::min(width_ / viewWidth_, height_ / viewHeight_);
}

Vec2 View::toScreen(Vec2 w) const {
  return {width_ * 0.5f + (w.x - center_.x) * scale_, height_ * 0.5f - (w.y - center_.y) * scale_};
}

Vec2 View::toWorld(Vec2 s) const {
  return {center_.x + (s.x - width_ * 0.5f) / scale_, center_.y - (s.y - height_ * 0.5f) / scale_};
}

WorldRect View::reference() const {
  return {center_.x - viewWidth_ / 2, center_.y - viewHeight_ / 2, center_.x + viewWidth_ / 2,
          center_.y + viewHeight_ / 2};
}

WorldRect View::visible() const {
  const float hw = width_ / scale_ / 2, hh = height_ / scale_ / 2;
  return {center_.x - hw, center_.y - hh, center_.x + hw, center_.y + hh};
}

WorldRect View::picture() const {
  return intersect(pictureFrame(center_, viewHeight_), visible());
}

int rasterBucket(float pixels, int cap) {
  // Written as a negation so that NaN also ends here.
  if (!(pixels > 4)) return 4;
  // Taking off 1e-4 keeps rounding noise from pushing an exact step up to the next one; 100 pixels
  // gives step 6.75, about 107.6.
  const float step = std::ceil(std::log2(pixels) * 4 - 1e-4f) / 4;
  const int px = ceilPixels(std::exp2(step));
  return std::clamp(px, 4, cap);
}

}  // namespace pw
