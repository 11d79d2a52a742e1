/*
 * Sorts a picture's tiles by alpha once, so that later draws need not look at its pixels. The scan
 * runs on the locked surface and yields null unless at least a quarter of the pixels escape
 * blending; an opaque twin is made only when some tile is solid. Drawing then follows the stored
 * kinds, taking solid runs from the twin and mixed ones from the caller's texture with the same
 * source rectangle, so both must hold the picture at the same size.
 */
#include "platform/sdl/picture_tiles.h"

#include <algorithm>

namespace pw::sdl {
namespace {

void setColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
  Uint8 cr = 0, cg = 0, cb = 0;
  SDL_GetTextureColorMod(t, &cr, &cg, &cb);
  if (cr != r || cg != g || cb != b) SDL_SetTextureColorMod(t, r, g, b);
}

}  // namespace

PictureTiles* PictureTiles::of(SDL_Renderer* renderer, SDL_Surface* s, Uint32 format) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w * s->h < 128 * 128 ||
      SDL_BYTESPERPIXEL(format) != 4)
    return nullptr;
  // Rounded up so the remainder gets a tile: 100 pixels make 4 columns, the last 4 pixels wide.
  const int cols = (s->w + kTile - 1) / kTile, rows = (s->h + kTile - 1) / kTile;
  std::vector<Kind> kinds(static_cast<std::size_t>(cols) * rows);
  if (SDL_LockSurface(s) != 0) return nullptr;
  long spared = 0;  // pixels that need no blending
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const int x0 = col * kTile, y0 = row * kTile;
      const int x1 = std::min(s->w, x0 + kTile), y1 = std::min(s->h, y0 + kTile);
      bool none = true, all = true;
      // A tile that is neither empty nor solid so far can only be mixed, so its remaining rows are
      // not read.
      for (int y = y0; y < y1 && (none || all); ++y) {
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x1; ++x) {
          const Uint32 a = px[x] >> 24;
          none = none && a == 0;
          all = all && a == 255;
        }
      }
      kinds[row * cols + col] = none ? Kind::empty : all ? Kind::solid : Kind::mixed;
      if (none || all) spared += static_cast<long>(x1 - x0) * (y1 - y0);
    }
  SDL_UnlockSurface(s);
  // At 256 x 256 the bar is 16384 spared pixels, or 16 full tiles of 1024.
  if (spared * 4 < static_cast<long>(s->w) * s->h) return nullptr;
  auto* tiles = new PictureTiles;
  tiles->w_ = s->w, tiles->h_ = s->h, tiles->cols_ = cols, tiles->rows_ = rows;
  tiles->kinds_ = std::move(kinds);
  if (std::any_of(tiles->kinds_.begin(), tiles->kinds_.end(),
                  [](Kind k) { return k == Kind::solid; })) {
    if (SDL_Surface* twin = SDL_ConvertSurfaceFormat(s, format, 0)) {
      tiles->solid_ = SDL_CreateTextureFromSurface(renderer, twin);
      SDL_FreeSurface(twin);
    }
    // Solid tiles would have nothing to be copied from, so the whole tiling is given up.
    if (!tiles->solid_) {
      delete tiles;
      return nullptr;
    }
    SDL_SetTextureBlendMode(tiles->solid_, SDL_BLENDMODE_NONE);
    tiles->bytes_ = static_cast<std::size_t>(s->w) * s->h * 4;
  }
  return tiles;
}

PictureTiles::~PictureTiles() {
  if (solid_) SDL_DestroyTexture(solid_);
}

void PictureTiles::draw(SDL_Renderer* renderer, SDL_Texture* blended, const SDL_Rect& at, Uint8 r,
                        Uint8 g, Uint8 b) const {
  // Only the twin is tinted here; the blended texture keeps the tint its caller set.
  if (solid_) setColorMod(solid_, r, g, b);
  for (int row = 0; row < rows_; ++row) {
    const int y0 = row * kTile, th = std::min(h_ - y0, kTile);
    // Rows wholly above the target are skipped: with at.y = -40 the first row ends at -8, the
    // second at 24 and is drawn.
    if (at.y + y0 + th <= 0) continue;
    for (int col = 0; col < cols_;) {  // runs of tiles of one kind, copied together
      const Kind k = kindAt(col, row);
      int end = col + 1;
      while (end < cols_ && kindAt(end, row) == k) ++end;
      if (k != Kind::empty) {
        const int x0 = col * kTile, x1 = std::min(w_, end * kTile);
        const SDL_Rect src{x0, y0, x1 - x0, th}, dst{at.x + x0, at.y + y0, x1 - x0, th};
        SDL_RenderCopy(renderer, k == Kind::solid ? solid_ : blended, &src, &dst);
      }
      col = end;
    }
  }
}

}  // namespace pw::sdl
