#pragma once
// Pictures drawn turned or mirrored on SDL's software renderer. SDL turns a picture through
// several temporary pictures on every copy, a fraction of a millisecond even for a small
// particle and several for a title; here it is turned in one bilinear pass and blended
// straight onto the target's pixels, as SDL blends (blendTurned, which needs no SDL). Each
// texture's pixels are read back once, and kept while it is drawn turned.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/picture/clip_region.h"

namespace pw::sdl {

// A texture's pixels (ARGB8888), read back to be turned.
struct TurnSource {
  std::vector<Uint32> pixels;
  int w = 0, h = 0;
  bool used = true;
};

class TurnedPictures {
 public:
  explicit TurnedPictures(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The pixels of `texture`, read back on first use; null if they cannot be. `version`
  // tells apart pictures that reuse one texture (a text that changed).
  const TurnSource* source(SDL_Texture* texture, std::uint64_t version);
  // Drops the pixels of textures not drawn turned since the last call.
  void endFrame();

  // Whether blend() can draw onto pixels of this format.
  static bool blendsOnto(const SDL_PixelFormat& format);
  // Blends `src` of `s` onto `target`, inside `clip`, as SDL_RenderCopyExF draws it into
  // `dst`: turned by `angle` degrees about its centre, mirrored top to bottom when
  // `flipped`, tinted and faded by `tint`.
  static void blend(SDL_Surface& target, const PixelRect& clip, const TurnSource& s,
                    const SDL_Rect& src, const SDL_FRect& dst, double angle, bool flipped,
                    SDL_Color tint);

 private:
  SDL_Renderer* renderer_;
  std::map<std::pair<SDL_Texture*, std::uint64_t>, TurnSource> sources_;
};

}  // namespace pw::sdl
