#pragma once
// Pictures the drawing makes itself rather than from an SVG: a magenta checker for sprites
// the catalog does not know, and a soft round dot for particles without a sprite.
#include <cstdint>
#include <vector>

namespace pw {

struct StockPicture {
  int size = 0;                    // square, size x size pixels
  std::vector<std::uint8_t> rgba;  // row by row, four bytes a pixel
};

StockPicture checkerPicture();  // 8 x 8
StockPicture softDotPicture();  // 64 x 64, white, its alpha falling to 0 at the rim

}  // namespace pw
