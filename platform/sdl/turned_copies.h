#pragma once
// Pictures drawn turned, mirrored or scaled, kept as they look on screen. The software
// renderer turns and scales a picture anew on every copy, which is slow; a picture drawn
// the same way two frames in a row (a sprite resting at an angle, a text shown smaller)
// is made once into a texture of its own and from then on copied one to one.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/sdl/canvas.h"

namespace pw::sdl {

class TurnedCopies {
 public:
  TurnedCopies(SDL_Renderer* renderer, Canvas& canvas) : renderer_(renderer), canvas_(canvas) {}
  ~TurnedCopies();
  TurnedCopies(const TurnedCopies&) = delete;
  TurnedCopies& operator=(const TurnedCopies&) = delete;

  // Draws `src` of `texture` into `dst` on the canvas, turned by `angle` degrees about its
  // centre, as SDL_RenderCopyExF does, with the texture's present tint and blending.
  // `version` tells apart pictures that reuse one texture (a text that changed).
  void draw(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& src, const SDL_FRect& dst,
            double angle, bool flipped);
  // Drops the copies that were not drawn this frame.
  void endFrame();

 private:
  // texture, version, source rectangle, size, angle in hundredths, mirrored, colour tint
  using Key =
      std::tuple<SDL_Texture*, std::uint64_t, int, int, int, int, int, int, long, bool, Uint32>;
  struct Copy {
    SDL_Texture* texture = nullptr;    // null while drawn the usual way, for one frame
    int w = 0, h = 0, dx = 0, dy = 0;  // size, and offset from the picture's own place
    std::uint64_t frame = 0;           // the last frame drawn
    int frames = 0;                    // frames in a row drawn this way
    std::uint64_t serial = 0;          // tells apart copies that come to have one address
  };
  bool make(Copy& c, SDL_Texture* texture, const SDL_Rect& src, int w, int h, double angle,
            bool flipped, const SDL_Color& tint);

  static constexpr int kRestingFrames = 4;
  SDL_Renderer* renderer_;
  Canvas& canvas_;
  std::uint64_t made_ = 0;
  std::map<Key, Copy> copies_;
  std::uint64_t frame_ = 1;
  bool madeThisFrame_ = false;  // one copy a frame, so that a scene's start does not stall
};

}  // namespace pw::sdl
