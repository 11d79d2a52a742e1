#pragma once
// Sprite pictures as textures. Each SVG is rasterised at the pixel size it covers on
// screen, by the rasteriser's workers, so a sprite that holds still is copied one to one
// (the fast copy of every renderer) and stays crisp at any window size. Pictures can be
// asked for ahead of the frame that draws them (the coming scene's) and are kept until a
// scene draws them or the next scene opens; when a scene opens, the pictures its first
// frame does not draw go, and within a scene those of sizes passed through and, beyond a
// budget, the least recently drawn go (picturesToLetGo). Of a backdrop larger than the
// screen only the part that shows is kept as a texture, also when it is made ahead.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/picture/clip_region.h"
#include "platform/picture/picture_keeping.h"
#include "platform/picture/sprite_catalog.h"
#include "platform/sdl/svg_raster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pw::sdl {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;       // every pixel covered: drawn without blending
  std::uint64_t serial = 0;  // tells apart pictures that come to have one texture's address
  PixelRect part{};          // the part of it the texture holds; empty: all of it
};

class SpriteTextures {
 public:
  SpriteTextures(SDL_Renderer* renderer, SvgRasteriser& rasteriser);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // Starts rasterising the sprite at w x h unless it is there or on its way. Asked for
  // urgently it counts as drawn by this frame; asked for ahead, it is kept until it is drawn
  // or a scene opens.
  void request(const SpriteInfo& info, int w, int h, bool urgent);
  // The picture at w x h, where there is one, counts as drawn by this frame.
  void drawnThisFrame(const SpriteInfo& info, int w, int h);
  // Whether the picture at w x h can be drawn without waiting.
  bool ready(const SpriteInfo& info, int w, int h);
  // The picture at w x h, waited for or rasterised now; no texture when its file cannot be
  // read (after one warning).
  Picture picture(const SpriteInfo& info, int w, int h);
  // Only `part` of the picture at w x h (its own pixels) is kept once it is made; nothing:
  // all of it. A picture kept in part that comes to need more is made again whole, and its
  // file is kept whole from then on. Known before the picture is made (a backdrop asked for
  // ahead), its part goes up as a texture without waiting for a frame to draw it.
  void keepPart(const SpriteInfo& info, int w, int h, std::optional<PixelRect> part);
  // The largest whole picture of the sprite that is ready at any size, to draw scaled while the
  // right size is made; no texture when there is none.
  Picture anySize(const SpriteInfo& info);
  // A magenta checker for sprites the catalog does not know.
  SDL_Texture* placeholder();
  // A soft round dot for particles without a sprite.
  SDL_Texture* softDot();
  // Uploads a few pictures that finished in the background and lets go of those not worth
  // keeping.
  void endFrame();
  // Drops every picture this frame did not ask for or draw, except those asked for ahead,
  // which from now on count as drawn now: for the first frame of a scene.
  void keepOnlyThisFrame();
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Picture picture;
    std::shared_ptr<RasterJob> job;  // set while it is being rasterised
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    bool ahead = false;             // asked for ahead and not drawn since
    std::optional<PixelRect> part;  // what to keep of it once made
  };
  using Key = std::tuple<std::string, int, int>;  // file path, raster width and height
  // Found by a key that refers to the path, so that a lookup copies nothing.
  using Pictures = std::map<Key, Entry, std::less<>>;
  void drop(Pictures::iterator it);

  Entry& entry(const SpriteInfo& info, int w, int h, bool urgent);
  void upload(const std::string& name, Entry& e);
  std::shared_ptr<const std::string> svgText(const std::string& path);

  SDL_Renderer* renderer_;
  SvgRasteriser& rasteriser_;
  Pictures pictures_;
  std::map<std::string, std::string> names_;  // path -> sprite name, for warnings
  std::map<std::string, std::shared_ptr<const std::string>> svgs_;  // file contents, read once
  std::set<std::string> keptWhole_;  // files whose pictures came to show more than a part
  SDL_Texture* placeholder_ = nullptr;
  SDL_Texture* dot_ = nullptr;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  std::uint64_t uploads_ = 0;
  // What picturesToLetGo is asked and answers, kept between frames.
  std::vector<KeptPicture> kept_;
  std::vector<Pictures::iterator> keptAt_;
  std::vector<std::size_t> letGo_;
  static constexpr std::size_t kUploadPerFrame = 4u << 20;
};

}  // namespace pw::sdl
