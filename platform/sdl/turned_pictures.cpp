/*
 * Reads a texture's pixels back through the renderer, keeps them by texture and version, and hands
 * them to blendTurned to be drawn onto a surface. blend() touches no cache: its caller passes what
 * source() returned, on a target that blendsOnto() accepts. Adding entries leaves earlier pointers
 * from source() valid, but endFrame() frees those not asked for since its previous call.
 */
#include "platform/sdl/turned_pictures.h"

#include "platform/picture/turned_blend.h"
#include "platform/sdl/canvas.h"

namespace pw::sdl {

const TurnSource* TurnedPictures::source(SDL_Texture* texture, std::uint64_t version) {
  auto [it, fresh] = sources_.try_emplace({texture, version});
  TurnSource& s = it->second;
  s.used = true;
  // A failed read leaves its entry empty, so it is not tried again until endFrame() has dropped
  // the entry.
  if (!fresh) return s.pixels.empty() ? nullptr : &s;
  // Copied unblended onto a picture of its own and read back, alpha and all.
  if (SDL_QueryTexture(texture, nullptr, nullptr, &s.w, &s.h) != 0 || s.w < 1 || s.h < 1)
    return nullptr;
  SDL_Texture* copy =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.w, s.h);
  if (!copy) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  const SDL_Color look = textureLook(texture, mode);
  // Tint, alpha and blending would alter the values read back; the texture's own look returns
  // below, also after a failure.
  setTextureLook(texture, {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
  std::vector<Uint32> pixels(static_cast<std::size_t>(s.w) * s.h);
  const bool ok = SDL_SetRenderTarget(renderer_, copy) == 0 &&
                  SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0 &&
                  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       s.w * 4) == 0;
  SDL_SetRenderTarget(renderer_, target);
  setTextureLook(texture, look, mode);
  SDL_DestroyTexture(copy);
  if (!ok) return nullptr;
  s.pixels = std::move(pixels);
  return &s;
}

void TurnedPictures::endFrame() {
  // Erased before the flags are cleared; the other way round every entry would go.
  std::erase_if(sources_, [](const auto& kv) { return !kv.second.used; });
  for (auto& [key, s] : sources_) s.used = false;
}

bool TurnedPictures::blendsOnto(const SDL_PixelFormat& f) {
  // Eight bits a channel, red and blue at either end: ARGB and XRGB, ABGR and XBGR.
  return f.BytesPerPixel == 4 && f.Gmask == 0xff00u &&
         ((f.Rmask == 0xff0000u && f.Bmask == 0xffu) ||
          (f.Rmask == 0xffu && f.Bmask == 0xff0000u)) &&
         (f.Amask == 0 || f.Amask == 0xff000000u);
}

void TurnedPictures::blend(SDL_Surface& target, const PixelRect& clip, const TurnSource& s,
                           const SDL_Rect& src, const SDL_FRect& dst, double angle, bool flipped,
                           SDL_Color tint) {
  const bool mustLock = SDL_MUSTLOCK(&target);
  // If the lock fails, this picture is left undrawn.
  if (mustLock && SDL_LockSurface(&target) != 0) return;
  // The last surface field is true for red in the lowest byte: Rmask 0xff gives true, 0xff0000
  // false.
  blendTurned({static_cast<std::uint32_t*>(target.pixels), target.w, target.h, target.pitch,
               target.format->Rmask == 0xffu},
              clip, {s.pixels.data(), s.w, s.h}, {src.x, src.y, src.w, src.h},
              {dst.x, dst.y, dst.w, dst.h}, angle, flipped, {tint.r, tint.g, tint.b, tint.a});
  if (mustLock) SDL_UnlockSurface(&target);
}

}  // namespace pw::sdl
