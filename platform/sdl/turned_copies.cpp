#include "platform/sdl/turned_copies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixels.h"

namespace pw::sdl {
namespace {

// The tint and blending a texture is drawn with, to move from one texture to another.
struct Look {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
};
Look lookOf(SDL_Texture* t) {
  Look l;
  SDL_GetTextureColorMod(t, &l.r, &l.g, &l.b);
  SDL_GetTextureAlphaMod(t, &l.a);
  SDL_GetTextureBlendMode(t, &l.mode);
  return l;
}
void setLook(SDL_Texture* t, const Look& l) {
  const Look now = lookOf(t);
  if (now.r != l.r || now.g != l.g || now.b != l.b) SDL_SetTextureColorMod(t, l.r, l.g, l.b);
  if (now.a != l.a) SDL_SetTextureAlphaMod(t, l.a);
  if (now.mode != l.mode) SDL_SetTextureBlendMode(t, l.mode);
}

}  // namespace

TurnedCopies::~TurnedCopies() {
  for (auto& [key, c] : copies_)
    if (c.texture) SDL_DestroyTexture(c.texture);
}

bool TurnedCopies::make(Copy& c, SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                        double angle, bool flipped, const SDL_Color& tint) {
  const double r = angle * M_PI / 180;
  const double cs = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
  const bool turned = std::abs(angle) >= 0.01;  // else only scaled: no corners to spare
  const int bw = turned ? static_cast<int>(std::ceil(w * cs + h * sn)) + 8 : w;
  const int bh = turned ? static_cast<int>(std::ceil(w * sn + h * cs)) + 8 : h;
  if (bw > 2048 || bh > 2048 || src.w < 1 || src.h < 1) return false;
  SDL_Texture* copy =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
  if (!copy) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
  Uint8 dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  // The picture in its colour tint, so that the copy is drawn without colour modulation,
  // the software renderer's fast blending; fading is left to the copy's own alpha. Only
  // scaled, it is copied alpha and all. Turned, it is blended onto clear pixels (an
  // unblended turn leaves out the pixels along the picture's edges) and the colours that
  // blending darkened are then divided back out.
  const Look look = lookOf(texture);
  bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
  std::vector<Uint32> pixels;
  if (ok) {
    SDL_RenderClear(renderer_);
    c.dx = (bw - w) / 2, c.dy = (bh - h) / 2;
    setLook(texture,
            {tint.r, tint.g, tint.b, 255, turned ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE});
    const SDL_FRect at{static_cast<float>(c.dx), static_cast<float>(c.dy), static_cast<float>(w),
                       static_cast<float>(h)};
    ok = SDL_RenderCopyExF(renderer_, texture, &src, &at, angle, nullptr,
                           flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
    setLook(texture, look);
    if (ok && turned) {
      pixels.resize(static_cast<std::size_t>(bw) * bh);
      ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                bw * 4) == 0;
    }
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawBlendMode(renderer_, drawMode);
  SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
  if (ok && turned) {
    SDL_DestroyTexture(copy);
    copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bw, bh);
    for (Uint32& p : pixels) {
      const Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto undo = [&](int shift) {
        const Uint32 v = (p >> shift) & 0xff;
        return std::min<Uint32>(255, (v * 255 + a / 2) / a) << shift;
      };
      p = (a << 24) | undo(16) | undo(8) | undo(0);
    }
    ok = copy && SDL_UpdateTexture(copy, nullptr, pixels.data(), bw * 4) == 0;
    if (!copy) return false;
  }
  if (!ok) {
    SDL_DestroyTexture(copy);
    return false;
  }
  c.texture = copy, c.w = bw, c.h = bh, c.serial = ++made_;
  return true;
}

void TurnedCopies::draw(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& src,
                        const SDL_FRect& dst, double angle, bool flipped) {
  // The software renderer places a copy at whole pixels, as the truncated rectangle.
  const int x = wholePixels(dst.x), y = wholePixels(dst.y);
  const int w = wholePixels(dst.w), h = wholePixels(dst.h);
  Look look = lookOf(texture);
  const SDL_Color tint{look.r, look.g, look.b, 255};
  const Key key{texture,
                version,
                src.x,
                src.y,
                src.w,
                src.h,
                w,
                h,
                std::lround(angle * 100),
                flipped,
                (Uint32{tint.r} << 16) | (Uint32{tint.g} << 8) | tint.b};
  auto [it, fresh] = copies_.try_emplace(key);
  Copy& c = it->second;
  if (fresh || c.frame + 1 < frame_) c.frames = 0;
  if (c.frame != frame_) ++c.frames;
  c.frame = frame_;
  // Made once the picture has rested a few frames: a copy costs several ordinary draws.
  const bool again = c.frames >= kRestingFrames;
  if (w > 0 && h > 0 &&
      (c.texture || (again && !madeThisFrame_ && (madeThisFrame_ = true) &&
                     make(c, texture, src, w, h, angle, flipped, tint)))) {
    look.r = look.g = look.b = 255;
    // A turned picture has empty corners; one only scaled keeps the source's blending.
    if (std::abs(angle) >= 0.01) look.mode = SDL_BLENDMODE_BLEND;
    setLook(c.texture, look);
    canvas_.copy(c.texture, c.serial, {x - c.dx, y - c.dy, c.w, c.h});
    return;
  }
  canvas_.copy(texture, version, src, dst, angle, flipped);
}

void TurnedCopies::endFrame() {
  for (auto it = copies_.begin(); it != copies_.end();)
    if (it->second.frame < frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  ++frame_;
  madeThisFrame_ = false;
}

}  // namespace pw::sdl
