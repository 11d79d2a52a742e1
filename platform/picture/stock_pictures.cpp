/*
 * Fills two small square pictures in memory: square makes a cleared buffer and put writes one
 * pixel of it.
 */
#include "platform/picture/stock_pictures.h"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {

StockPicture square(int n) {
  return {n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n * 4)};
}

void put(StockPicture& p, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
         std::uint8_t a) {
  std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.size + x) * 4];
  px[0] = r, px[1] = g, px[2] = b, px[3] = a;
}

}  // namespace

StockPicture checkerPicture() {
  StockPicture p = square(8);
  // Halving the coordinates makes 2 x 2 cells: pixel (0, 0) is dark, (2, 0) magenta and (2, 2)
  // dark again.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ((x / 2 + y / 2) % 2) ? put(p, x, y, 255, 0, 255, 255) : put(p, x, y, 20, 0, 20, 255);
  return p;
}

StockPicture softDotPicture() {
  constexpr int n = 64;
  StockPicture p = square(n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // The root keeps the middle fuller: three quarters of the way to the rim, a is 0.25 and the
      // alpha 127.
      put(p, x, y, 255, 255, 255, static_cast<std::uint8_t>(255 * std::sqrt(a)));
    }
  return p;
}

}  // namespace pw
