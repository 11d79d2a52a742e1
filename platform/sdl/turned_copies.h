#pragma once
// Pictures drawn turned or mirrored. SDL's software renderer turns a picture through
// several temporary pictures on every copy, a fraction of a millisecond even for a small
// particle and several for a title; for it, a turned picture is made here in one bilinear
// pass into a texture of its on-screen size, kept while it is drawn the same way and
// copied one to one. Pictures only scaled, and every picture on other renderers (which
// turn on the GPU), are drawn by SDL itself.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/sdl/canvas.h"

namespace pw::sdl {

class TurnedCopies {
 public:
  TurnedCopies(SDL_Renderer* renderer, Canvas& canvas) : renderer_(renderer), canvas_(canvas) {}
  ~TurnedCopies();
  TurnedCopies(const TurnedCopies&) = delete;
  TurnedCopies& operator=(const TurnedCopies&) = delete;

  // Draws `src` of `texture` into `dst` on the canvas, turned by `angle` degrees about its
  // centre and mirrored top to bottom when `flipped`, as SDL_RenderCopyExF does, with the
  // texture's present tint and alpha.
  // `version` tells apart pictures that reuse one texture (a text that changed).
  void draw(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& src, const SDL_FRect& dst,
            double angle, bool flipped);
  // Drops the copies and source pixels that were not drawn this frame.
  void endFrame();

 private:
  // A texture's pixels (ARGB8888), read back once to be turned.
  struct Source {
    std::vector<Uint32> pixels;
    int w = 0, h = 0;
    bool used = true;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    SDL_Rect at{};  // on screen; the texture's top left holds it
    std::uint64_t serial = 0;
    bool used = true;
  };
  // texture, version, source rectangle, size and position in 1/16 pixels, angle in
  // hundredths, mirrored
  using Key = std::tuple<SDL_Texture*, std::uint64_t, int, int, int, int, long, long, long, long,
                         long, bool>;

  const Source* source(SDL_Texture* texture, std::uint64_t version);
  SDL_Texture* textureOf(int w, int h);
  bool make(Copy& c, const Source& s, const SDL_Rect& src, const SDL_FRect& dst, double angle,
            bool flipped);

  SDL_Renderer* renderer_;
  Canvas& canvas_;
  std::map<std::pair<SDL_Texture*, std::uint64_t>, Source> sources_;
  std::map<Key, Copy> copies_;
  std::vector<SDL_Texture*> spare_;  // textures of copies no longer drawn, to reuse
  std::uint64_t made_ = 0;
};

}  // namespace pw::sdl
