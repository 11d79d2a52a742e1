// A picture turned by our own pass lands where SDL's software renderer puts it turned, in
// the same colours: turned both ways, mirrored, tinted and faded. A mistaken turn (the
// other way round, a mirror the wrong way, a place off by the picture's size) parts them
// over most of the picture. Both kinds of target the game draws into: a window's (XRGB)
// and a screenshot's (RGBA, red and blue the other way round, with an alpha of its own).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl/canvas.h"

namespace {

struct Target {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SDL_Texture* picture = nullptr;
  explicit Target(Uint32 format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, format)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {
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

TEST(TurnedPictures, LandWhereSdlTurnsThemInNearlyItsColours) {
  struct Case {
    double angle;
    bool flipped;
    SDL_Color tint;
    Uint32 format;
  };
  for (const Case& k : {Case{30, false, {255, 255, 255, 255}, SDL_PIXELFORMAT_RGB888},
                        Case{-75, false, {255, 255, 255, 255}, SDL_PIXELFORMAT_RGB888},
                        Case{140, true, {255, 255, 255, 255}, SDL_PIXELFORMAT_RGB888},
                        Case{12.5, false, {120, 255, 200, 160}, SDL_PIXELFORMAT_RGB888},
                        Case{-75, false, {255, 255, 255, 255}, SDL_PIXELFORMAT_RGBA32},
                        Case{12.5, false, {120, 255, 200, 160}, SDL_PIXELFORMAT_RGBA32}}) {
    SCOPED_TRACE(testing::Message() << k.angle << " onto " << SDL_GetPixelFormatName(k.format));
    Target ours(k.format), sdl(k.format);
    for (Target* t : {&ours, &sdl}) {
      SDL_SetRenderDrawColor(t->renderer, 250, 250, 240, 255);
      SDL_RenderClear(t->renderer);
      SDL_SetTextureColorMod(t->picture, k.tint.r, k.tint.g, k.tint.b);
      SDL_SetTextureAlphaMod(t->picture, k.tint.a);
    }
    const SDL_Rect src{0, 0, 60, 30};
    const SDL_FRect dst{40.3f, 45.6f, 75, 37.5f};
    {
      pw::sdl::Canvas canvas(ours.renderer, ours.surface);
      canvas.begin(160, 120);
      canvas.copy(ours.picture, 1, src, dst, k.angle, k.flipped);
      canvas.end();
      SDL_RenderFlush(ours.renderer);
    }
    SDL_RenderCopyExF(sdl.renderer, sdl.picture, &src, &dst, k.angle, nullptr,
                      k.flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_RenderFlush(sdl.renderer);
    long long off = 0, far = 0, seeThrough = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const Uint32 a = ours.at(x, y), b = sdl.at(x, y);
        seeThrough += ours.surface->format->Amask && (a >> 24) != 0xff;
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
    EXPECT_EQ(seeThrough, 0);  // a picture blended onto an opaque one leaves it opaque
  }
}

// A changed frame is drawn in parts, each cut to its own rectangle: a picture turned across
// them must come out as it does drawn whole, or seams show where the parts meet.
TEST(TurnedPictures, DrawnInPartsMatchesDrawnWhole) {
  pw::sdl::TurnSource picture;
  picture.w = 60, picture.h = 30;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)  // a smooth ramp, so that any step in the sampling shows
      picture.pixels.push_back(0xff000000u | Uint32(x * 4) << 16 | Uint32(y * 8) << 8 | 0x40u);
  auto draw = [&](const std::vector<pw::PixelRect>& cuts) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(s, nullptr, 0xfffaf0u);
    for (const pw::PixelRect& cut : cuts)
      pw::sdl::TurnedPictures::blend(*s, cut, picture, {0, 0, 60, 30}, {40.3f, 45.6f, 75, 37.5f},
                                     23.5, false, {255, 255, 255, 200});
    std::vector<Uint32> px(static_cast<Uint32*>(s->pixels),
                           static_cast<Uint32*>(s->pixels) + 160 * 120);
    SDL_FreeSurface(s);
    return px;
  };
  const std::vector<Uint32> whole = draw({{0, 0, 160, 120}});
  const std::vector<Uint32> parts =
      draw({{0, 0, 77, 61}, {77, 0, 83, 61}, {0, 61, 51, 59}, {51, 61, 109, 59}});
  long long differ = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != parts[i];
  EXPECT_EQ(differ, 0);
}

}  // namespace
