#include "platform/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/game_log.h"
#include "platform/sdl/view.h"

namespace pw::sdl {
namespace {

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* s, SDL_ScaleMode mode) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, mode);
  }
  return t;
}

SDL_Surface* rgbaSurface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [key, e] : pictures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  if (dot_) SDL_DestroyTexture(dot_);
}

const std::string& SpriteTextures::svgText(const std::string& path) {
  auto it = svgs_.find(path);
  if (it != svgs_.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return svgs_.emplace(path, text.str()).first->second;
}

SDL_Texture* SpriteTextures::picture(const SpriteCollection& c, const SpriteInfo& info,
                                     float pixels) {
  const bool wide = info.size.x >= info.size.y;
  const int longSide = rasterBucket(pixels);
  const float aspect = wide ? info.size.y / info.size.x : info.size.x / info.size.y;
  const int shortSide = std::max(1, static_cast<int>(std::lround(longSide * aspect)));
  const int w = wide ? longSide : shortSide, h = wide ? shortSide : longSide;
  const std::string path = (c.folder / info.file).string();
  Key key{path, info.file, w};
  auto it = pictures_.find(key);
  if (it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const std::string& svg = svgText(path);
  SDL_Texture* t = nullptr;
  if (!svg.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    t = upload(renderer_, IMG_LoadSizedSVG_RW(rw, w, h), SDL_ScaleModeLinear);
    SDL_RWclose(rw);
  }
  if (!t) warnOnce("cannot draw sprite \"" + info.name + "\" from " + path);
  const std::size_t bytes = t ? static_cast<std::size_t>(w) * h * 4 : 0;
  bytes_ += bytes;
  pictures_[key] = {t, bytes, frame_};
  return t;
}

SDL_Texture* SpriteTextures::placeholder() {
  if (placeholder_) return placeholder_;
  SDL_Surface* s = rgbaSurface(8, 8);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
  const Uint32 black = SDL_MapRGBA(s->format, 20, 0, 20, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px[y * s->pitch / 4 + x] = ((x / 2 + y / 2) % 2) ? magenta : black;
  placeholder_ = upload(renderer_, s, SDL_ScaleModeNearest);
  return placeholder_;
}

SDL_Texture* SpriteTextures::softDot() {
  if (dot_) return dot_;
  constexpr int n = 64;
  SDL_Surface* s = rgbaSurface(n, n);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      const auto alpha = static_cast<Uint8>(255 * std::sqrt(a));
      px[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, 255, 255, 255, alpha);
    }
  dot_ = upload(renderer_, s, SDL_ScaleModeLinear);
  return dot_;
}

void SpriteTextures::endFrame() {
  ++frame_;
  if (bytes_ <= kBudget) return;
  std::vector<std::pair<std::uint64_t, Key>> byAge;
  for (auto& [key, e] : pictures_) byAge.emplace_back(e.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (auto& [used, key] : byAge) {
    if (bytes_ <= kBudget * 3 / 4 || used + 1 >= frame_) break;  // keep this frame's pictures
    Entry& e = pictures_[key];
    if (e.texture) SDL_DestroyTexture(e.texture);
    bytes_ -= e.bytes;
    pictures_.erase(key);
  }
}

}  // namespace pw::sdl
