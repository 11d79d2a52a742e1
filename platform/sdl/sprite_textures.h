#pragma once
// Sprite pictures as textures: each SVG is rasterised at the size it covers on screen
// (rounded up to a bucket), so sprites stay crisp at any window size without being
// rasterised again every frame. The least recently drawn pictures go when the cache
// outgrows its budget.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/sprite_catalog.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pw::sdl {

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The picture of a catalogued sprite whose longer side covers `pixels` on screen, or
  // null when its file cannot be read (after one warning).
  SDL_Texture* picture(const SpriteCollection& collection, const SpriteInfo& info, float pixels);
  // A magenta checker for sprites the catalog does not know.
  SDL_Texture* placeholder();
  // A soft round dot for particles without a sprite.
  SDL_Texture* softDot();
  // Evicts the least recently drawn pictures beyond the budget.
  void endFrame();
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, std::string, int>;  // folder, file, raster width

  const std::string& svgText(const std::string& path);

  SDL_Renderer* renderer_;
  std::map<Key, Entry> pictures_;
  std::map<std::string, std::string> svgs_;  // file contents, read once
  SDL_Texture* placeholder_ = nullptr;
  SDL_Texture* dot_ = nullptr;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  static constexpr std::size_t kBudget = 48u << 20;
};

}  // namespace pw::sdl
