#pragma once
// A big picture with see-through parts, cut into square tiles: empty ones are skipped,
// fully covered ones copied without blending from an opaque twin of the picture, and only
// the tiles along its edges blended. Blending every pixel is most of the cost of drawing
// a large picture in the software renderer.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace pw::sdl {

class PictureTiles {
 public:
  static constexpr int kTile = 32;
  enum class Kind : std::uint8_t { empty, solid, mixed };

  // Tiles of an ARGB8888 surface, with the opaque twin made in `format`; null when the
  // picture is small or blended nearly everywhere, so that tiling would not pay.
  static PictureTiles* of(SDL_Renderer* renderer, SDL_Surface* surface, Uint32 format);
  ~PictureTiles();
  PictureTiles(const PictureTiles&) = delete;
  PictureTiles& operator=(const PictureTiles&) = delete;

  // Draws the picture one to one at `at` (its own size) with `blended` for the edges, in
  // the colour tint r, g, b.
  void draw(SDL_Renderer* renderer, SDL_Texture* blended, const SDL_Rect& at, Uint8 r, Uint8 g,
            Uint8 b) const;
  std::size_t bytes() const { return bytes_; }

 private:
  PictureTiles() = default;
  Kind kindAt(int col, int row) const { return kinds_[row * cols_ + col]; }

  int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
  std::vector<Kind> kinds_;
  SDL_Texture* solid_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace pw::sdl
