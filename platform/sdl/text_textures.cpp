/*
 * Turns strings into white textures and measures them, using fonts opened on demand. The
 * constructor settles on a main and a fallback font path; picture and width then round the asked
 * size through rasterBucket and let fontFor choose between the two, so measuring and drawing agree
 * on the font. Opened fonts are shared by path and size, while each owner has one picture.
 * Textures belong to this object, which must go before its renderer does.
 */
#include "platform/sdl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>

#include "platform/base/utf8.h"
#include "platform/picture/view.h"
#include "platform/scene/components.h"
#include "platform/services/game_log.h"

namespace pw::sdl {
namespace {

constexpr const char* kFonts[] = {
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  // On failure both paths stay empty, so haveFont is false, pictures have no texture and widths
  // are 0.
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
  for (const char* f : kFallbackFonts)
    if (std::filesystem::exists(f, ec)) {
      fallbackPath_ = f;
      break;
    }
  if (fontPath_.empty()) warnOnce("no font found (install fonts-comic-neue); texts are not drawn");
}

TextTextures::~TextTextures() {
  for (auto& [owner, e] : pictures_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextTextures::font(const std::string& path, int pixels) {
  auto it = fonts_.find({path, pixels});
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
  if (!f && !path.empty()) warnOnce("cannot open font " + path + ": " + TTF_GetError());
  // A failed open is stored as null too, so the same path and size is neither tried nor warned
  // about again.
  fonts_[{path, pixels}] = f;
  return f;
}

TTF_Font* TextTextures::fontFor(const std::string& text, int pixels) {
  TTF_Font* own = font(fontPath_, pixels);
  if (!own || fallbackPath_.empty() || fallbackPath_ == fontPath_) return own;
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t cp = nextCodePoint(text, i);
    // ASCII is taken as present without asking the font. One missing letter moves the whole text
    // to the fallback; if that cannot be opened, the main font is used after all.
    if (cp > 0x7F && !TTF_GlyphIsProvided32(own, cp))
      if (TTF_Font* other = font(fallbackPath_, pixels)) return other;
  }
  return own;
}

float TextTextures::width(const std::string& text, float pixels) {
  if (text.size() > kMaxTextBytes) return width(std::string(drawnText(text)), pixels);
  // Measured in the font of the picture's size, which is rounded up: scaled back to the
  // size asked, as the picture is when drawn.
  const int px = rasterBucket(pixels, 512);
  TTF_Font* f = text.empty() ? nullptr : fontFor(text, px);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  // For example, 64 pixels measured at px 32 for an asked size of 30 gives 60.
  return static_cast<float>(w) * pixels / static_cast<float>(px);
}

TextPicture TextTextures::picture(unsigned long long owner, const std::string& text, float pixels) {
  // The font library's wrapping copies the text onto the stack.
  if (text.size() > kMaxTextBytes) return picture(owner, std::string(drawnText(text)), pixels);
  const int px = rasterBucket(pixels, 512);
  Entry& e = pictures_[owner];
  // Sizes that fall in the same bucket share one texture, which the caller scales.
  if (e.picture.texture && e.text == text && e.picture.fontPixels == px) return e.picture;
  if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  // Resetting the entry before rendering keeps a failure below from leaving the destroyed texture
  // in it. Copies of this owner's earlier TextPicture are invalid from here on.
  e = Entry{text, {}};
  TTF_Font* f = text.empty() ? nullptr : fontFor(text, px);
  if (!f) return {};
  // A wrap width of 0 breaks lines only at newlines.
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
