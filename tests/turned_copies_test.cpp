// A picture turned by our own pass lands where SDL's software renderer puts it turned, in
// the same colours: turned both ways, mirrored, tinted and faded. A mistaken turn (the
// other way round, a mirror the wrong way, a place off by the picture's size) parts them
// over most of the picture.
#include "platform/sdl/turned_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* picture = nullptr;
  Target() {
    // An arrow-like picture: its top half red, its bottom half blue, a clear right edge.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x)
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = x >= 50  ? 0
                                                                : y < 15 ? 0xffe02020u
                                                                         : 0xff2040e0u;
    picture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
  }
  ~Target() {
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Uint32 at(int x, int y) const {
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
  }
};

TEST(TurnedCopies, LandWhereSdlTurnsThemInNearlyItsColours) {
  struct Case {
    double angle;
    bool flipped;
    SDL_Color tint;
  };
  for (const Case& k :
       {Case{30, false, {255, 255, 255, 255}}, Case{-75, false, {255, 255, 255, 255}},
        Case{140, true, {255, 255, 255, 255}}, Case{12.5, false, {120, 255, 200, 160}}}) {
    SCOPED_TRACE(k.angle);
    Target ours, sdl;
    for (Target* t : {&ours, &sdl}) {
      SDL_SetRenderDrawColor(t->renderer, 250, 250, 240, 255);
      SDL_RenderClear(t->renderer);
      SDL_SetTextureColorMod(t->picture, k.tint.r, k.tint.g, k.tint.b);
      SDL_SetTextureAlphaMod(t->picture, k.tint.a);
    }
    const SDL_Rect src{0, 0, 60, 30};
    const SDL_FRect dst{40.3f, 45.6f, 75, 37.5f};
    {
      pw::sdl::Canvas canvas(ours.renderer);
      pw::sdl::TurnedCopies turned(ours.renderer, canvas);
      canvas.begin(160, 120);
      turned.draw(ours.picture, 1, src, dst, k.angle, k.flipped);
      canvas.end();
      turned.endFrame();
      SDL_RenderFlush(ours.renderer);
    }
    SDL_RenderCopyExF(sdl.renderer, sdl.picture, &src, &dst, k.angle, nullptr,
                      k.flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_RenderFlush(sdl.renderer);
    long long off = 0, far = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const Uint32 a = ours.at(x, y), b = sdl.at(x, y);
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
          d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                   static_cast<int>((b >> shift) & 0xff)));
        off += d;
        far += d > 96;
      }
    // The same picture where it covers about 2,800 pixels: only along its edges of about
    // 220 pixels, smoothed here and stepped in SDL's, do the two part.
    EXPECT_LT(off / (160.0 * 120), 4.0);
    EXPECT_LT(far, 330);
  }
}

}  // namespace
