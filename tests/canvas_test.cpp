// A canvas that draws only where a frame changed must leave the same pixels as drawing
// every frame whole: a picture that moves, turns, fades, changes its tint, appears and
// goes, a clip that moves, triangles, over a backdrop and a blended picture that stay
// (kept as a layer beneath the picture that moves on every frame, but for a while when none
// may be kept) until the picture fades. Pictures are copied one to one, as the painter
// copies them wherever they are not turned or scaled.
#include "platform/sdl/canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // The colour only: the fourth byte of the target's pixels is unused.
  Uint32 rgb(int x, int y) const {
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffff;
  }
};

// A texture of w x h with see-through corners, made for the renderer.
SDL_Texture* picture(SDL_Renderer* r, int w, int h, Uint8 red) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool corner = (x < w / 4 || x >= 3 * w / 4) && (y < h / 4 || y >= 3 * h / 4);
      const Uint8 a = corner ? 0 : static_cast<Uint8>(128 + (x * 127) / w);
      px[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, red, static_cast<Uint8>(y * 4), 90, a);
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

constexpr int kFade = 40;

// Frame f of a small scene, drawn on `canvas`.
void drawFrame(pw::sdl::Canvas& canvas, SDL_Texture* backdrop, SDL_Texture* sprite, int f) {
  canvas.begin(200, 120);
  canvas.clear({40, 44, 72, 255});
  SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
  canvas.copy(backdrop, 1, SDL_Rect{10, 10, 180, 100});
  SDL_SetTextureColorMod(sprite, 255, 255, 255);
  SDL_SetTextureAlphaMod(sprite, static_cast<Uint8>(f < kFade ? 255 : 150));
  canvas.copy(sprite, 2, SDL_Rect{30, 25, 40, 30});  // stays, under the one that moves
  SDL_SetTextureColorMod(sprite, 255, static_cast<Uint8>(f % 3 == 0 ? 255 : 120), 255);
  SDL_SetTextureAlphaMod(sprite, static_cast<Uint8>(f < 4 ? 255 : 200));
  canvas.copy(sprite, 2, SDL_Rect{20 + 7 * (f % 5), 30, 40, 30});
  if (f % 4 != 1) {  // appears and goes
    canvas.copy(sprite, 2, {0, 0, 40, 30}, SDL_FRect{120.5f, 50.25f, 44, 33}, 10.0 * (f / 2),
                f > 5);
  }
  const pw::PixelRect clip{50 + f * 3, 20, 60, 70};
  canvas.setClip(&clip);
  canvas.copy(sprite, 2, SDL_Rect{60, 40, 40, 30});
  canvas.setClip(nullptr);
  const SDL_Color c{200, 100, static_cast<Uint8>(f * 20), 180};
  const SDL_Vertex v[3] = {
      {{150, 10}, c, {0, 0}}, {{190, 10}, c, {0, 0}}, {{170, 40.0f + f}, c, {0, 0}}};
  const int idx[3] = {0, 1, 2};
  canvas.geometry(nullptr, 0, v, 3, idx, 3);
  canvas.end();
}

TEST(Canvas, DrawingOnlyWhatChangedLeavesTheWholeFramesPixels) {
  Target kept, whole;
  ASSERT_TRUE(kept.renderer && whole.renderer);
  SDL_Texture* keptBack = picture(kept.renderer, 180, 100, 30);
  SDL_Texture* keptSprite = picture(kept.renderer, 40, 30, 250);
  SDL_Texture* wholeBack = picture(whole.renderer, 180, 100, 30);
  SDL_Texture* wholeSprite = picture(whole.renderer, 40, 30, 250);
  pw::sdl::Canvas canvas(kept.renderer);
  long long redrawn = 0;
  for (int f = 0; f < kFade + 5; ++f) {
    const bool noLayer = f == kFade + 1 || f == kFade + 2;  // as while memory is short
    canvas.allowLayer(!noLayer);
    drawFrame(canvas, keptBack, keptSprite, f);
    if (f > 0 && f < 10) redrawn += canvas.redrawnArea();
    if (noLayer) {
      EXPECT_EQ(canvas.layerCalls(), 0u) << "frame " << f;
    } else if (f >= kFade - 1) {  // mended where the picture in it faded, or made again
      EXPECT_EQ(canvas.layerCalls(), 3u) << "the clear, backdrop and picture, frame " << f;
    }
    SDL_RenderFlush(kept.renderer);
    pw::sdl::Canvas fresh(whole.renderer);  // knows no last frame: draws it all
    drawFrame(fresh, wholeBack, wholeSprite, f);
    SDL_RenderFlush(whole.renderer);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x)
        ASSERT_EQ(kept.rgb(x, y), whole.rgb(x, y)) << "frame " << f << " at " << x << ", " << y;
  }
  EXPECT_LT(redrawn, 9LL * 200 * 120) << "every frame was drawn whole";

  // A frame like the last draws nothing at all, unless the target may have lost its pixels.
  drawFrame(canvas, keptBack, keptSprite, kFade + 4);
  EXPECT_EQ(canvas.redrawnArea(), 0);
  canvas.drawWholeNext();
  drawFrame(canvas, keptBack, keptSprite, kFade + 4);
  EXPECT_EQ(canvas.redrawnArea(), 200 * 120);
  EXPECT_EQ(canvas.layerCalls(), 0u);
}

}  // namespace
