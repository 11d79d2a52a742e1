#include "platform/sdl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "platform/picture/view.h"
#include "platform/services/game_log.h"

namespace pw::sdl {
namespace {

constexpr const char* kFonts[] = {
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    warnOnce(std::string("text cannot be drawn: ") + TTF_GetError());
    return;
  }
  std::error_code ec;
  for (const char* f : kFonts)
    if (std::filesystem::exists(f, ec)) {
      fontPath_ = f;
      break;
    }
  if (fontPath_.empty()) warnOnce("no font found (install fonts-comic-neue); texts are not drawn");
}

TextTextures::~TextTextures() {
  for (auto& [owner, e] : pictures_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextTextures::font(int pixels) {
  auto it = fonts_.find(pixels);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), pixels);
  if (!f && !fontPath_.empty()) warnOnce("cannot open font " + fontPath_ + ": " + TTF_GetError());
  fonts_[pixels] = f;
  return f;
}

TextPicture TextTextures::picture(unsigned long long owner, const std::string& text, float pixels) {
  const int px = rasterBucket(pixels, 512);
  Entry& e = pictures_[owner];
  if (e.picture.texture && e.text == text && e.picture.fontPixels == px) return e.picture;
  if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  e = Entry{text, {}};
  TTF_Font* f = text.empty() ? nullptr : font(px);
  if (!f) return {};
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return {};
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    e.picture = {t, s->w, s->h, px};
  }
  SDL_FreeSurface(s);
  return e.picture;
}

}  // namespace pw::sdl
