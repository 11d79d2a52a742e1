#pragma once
// A picture turned and mirrored in one bilinear pass and blended straight onto a target's
// pixels, as a renderer blends a turned copy: for a front end that draws on the CPU, where
// turning through temporary pictures costs a fraction of a millisecond even for a small
// particle and several for a title.
#include <cstdint>

#include "platform/picture/clip_region.h"

namespace pw {

// A rectangle in screen pixels, in fractions of a pixel.
struct FloatRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// The whole pixels the rectangle from (x0, y0) to (x1, y1) can touch, and one more on each
// side: filtering and a renderer's own rounding stay inside.
PixelRect touchedPixels(float x0, float y0, float x1, float y1);

// The pixels a picture drawn into `dst`, turned by `angle` degrees about its centre, can
// touch: the turned rectangle's bounds and one pixel more on each side.
PixelRect turnedArea(const FloatRect& dst, double angle);

// A picture's pixels, ARGB8888, `w` a row.
struct ArgbPixels {
  const std::uint32_t* pixels = nullptr;
  int w = 0, h = 0;
};

// Pixels to blend onto: 32 bits each, eight bits a channel, `pitch` bytes a row; ARGB or
// XRGB, or with red and blue the other way round (`redLow`: ABGR or XBGR).
struct TargetPixels {
  std::uint32_t* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;
  bool redLow = false;
};

// A tint and fade, eight bits a channel.
struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Blends `src` of `s` onto `target`, inside `clip`, as a turned copy into `dst` draws it:
// turned by `angle` degrees about its centre, mirrored top to bottom when `flipped`,
// tinted and faded by `tint`.
void blendTurned(TargetPixels target, const PixelRect& clip, const ArgbPixels& s,
                 const PixelRect& src, const FloatRect& dst, double angle, bool flipped,
                 Rgba8 tint);

}  // namespace pw
