#pragma once
// Whole pixels from float arithmetic. A scene may scale or place an object anywhere, so a
// value far beyond any screen is held at a bound instead of overflowing the conversion to
// int, and a NaN counts as 0.
#include <algorithm>
#include <cmath>

namespace pw {

inline constexpr float kPixelBound = 1 << 24;

inline int wholePixels(float v) {  // toward zero
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelBound, kPixelBound));
}
inline int floorPixels(float v) {
  return wholePixels(std::floor(v));
}
inline int ceilPixels(float v) {
  return wholePixels(std::ceil(v));
}
inline int roundPixels(float v) {
  return wholePixels(std::round(v));
}

}  // namespace pw
