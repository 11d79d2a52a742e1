#include "platform/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "platform/base/file_text.h"
#include "platform/picture/stock_pictures.h"
#include "platform/picture/view.h"
#include "platform/services/game_log.h"

namespace pw::sdl {
namespace {

// The surface stays the caller's.
SDL_Texture* toTexture(SDL_Renderer* r, SDL_Surface* s, SDL_ScaleMode mode) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, mode);
  }
  return t;
}

// The pixel format the renderer draws into: a window's own, else (a picture in memory)
// the usual 32-bit one without alpha.
Uint32 targetFormat(SDL_Renderer* r) {
  SDL_Window* w = SDL_RenderGetWindow(r);
  const Uint32 f = w ? SDL_GetWindowPixelFormat(w) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  return f == SDL_PIXELFORMAT_UNKNOWN ? Uint32{SDL_PIXELFORMAT_RGB888} : f;
}

// An opaque picture as a texture in the target's own format, which is copied row by row as
// it stands; in any other format the software renderer converts every pixel of every frame.
// The rasteriser's ARGB8888 holds each pixel's bytes where XRGB8888 (the usual window's
// RGB888) holds them, with the unused byte full: such a picture goes up as it is, without a
// pass that converts it, which for a backdrop costs milliseconds on the way to the first
// frame. The surface stays the caller's.
SDL_Texture* opaqueTexture(SDL_Renderer* r, SDL_Surface* s, Uint32 format) {
  if (!s || s->format->format == format || SDL_BYTESPERPIXEL(format) != 4)
    return toTexture(r, s, SDL_ScaleModeLinear);
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && format == SDL_PIXELFORMAT_RGB888) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) == 0) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      return t;
    }
    if (t) SDL_DestroyTexture(t);
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  SDL_Texture* t = toTexture(r, converted ? converted : s, SDL_ScaleModeLinear);
  SDL_FreeSurface(converted);
  return t;
}

SDL_Texture* stockTexture(SDL_Renderer* r, StockPicture p, SDL_ScaleMode mode) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.size, p.size, 32, p.size * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = toTexture(r, s, mode);
  SDL_FreeSurface(s);
  return t;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, SvgRasteriser& rasteriser)
    : renderer_(renderer), rasteriser_(rasteriser) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [key, e] : pictures_) {
    if (e.job) rasteriser_.wait(*e.job);
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  }
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  if (dot_) SDL_DestroyTexture(dot_);
}

std::shared_ptr<const std::string> SpriteTextures::svgText(const std::string& path) {
  auto it = svgs_.find(path);
  if (it != svgs_.end()) return it->second;
  return svgs_.emplace(path, std::make_shared<const std::string>(fileText(path))).first->second;
}

SpriteTextures::Entry& SpriteTextures::entry(const SpriteInfo& info, int w, int h, bool urgent) {
  const std::string& path = info.path;
  auto it = pictures_.find(std::tie(path, w, h));
  const bool fresh = it == pictures_.end();
  if (fresh) it = pictures_.try_emplace(Key{path, w, h}).first;
  Entry& e = it->second;
  if (fresh) {
    names_.try_emplace(path, info.name);
    if ((e.job = rasteriser_.claim(pictureKey(path, w, h)))) return e;
    auto svg = svgText(path);
    if (!svg->empty())
      e.job = rasteriser_.start(std::move(svg), w, h, urgent);
    else
      warnOnce("cannot draw sprite \"" + info.name + "\" from " + path);
    e.lastUsed = frame_;
  }
  return e;
}

void SpriteTextures::upload(const std::string& path, Entry& e) {
  std::shared_ptr<RasterJob> job = std::move(e.job);
  rasteriser_.wait(*job);
  SDL_Surface* s = job->take();
  // Of a picture larger than the screen only the part that shows goes up: the same pixels
  // where they are seen, without the rest.
  SDL_Surface* kept = s;
  if (s && e.part)
    kept = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(s->pixels) + e.part->y * s->pitch + e.part->x * 4, e.part->w, e.part->h,
        32, s->pitch, s->format->format);
  if (!kept) kept = s, e.part.reset();
  SDL_Texture* t = job->opaque() ? opaqueTexture(renderer_, kept, targetFormat(renderer_))
                                 : toTexture(renderer_, kept, SDL_ScaleModeLinear);
  if (kept != s) SDL_FreeSurface(kept);
  rasteriser_.release(s);  // its pages are unmapped on a worker, not on the way to a frame
  e.picture = {
      t, job->width(), job->height(), job->opaque(), ++uploads_, e.part.value_or(PixelRect{})};
  if (!e.picture.texture) warnOnce("cannot draw sprite \"" + names_[path] + "\" from " + path);
  const PixelRect held = e.part.value_or(PixelRect{0, 0, job->width(), job->height()});
  e.bytes = e.picture.texture ? static_cast<std::size_t>(held.w) * held.h * 4 : 0;
  bytes_ += e.bytes;
}

void SpriteTextures::request(const SpriteInfo& info, int w, int h, bool urgent) {
  Entry& e = entry(info, w, h, urgent);
  if (urgent)
    e.lastUsed = frame_;  // the frame draws it
  else
    e.ahead = true;
}

void SpriteTextures::drawnThisFrame(const SpriteInfo& info, int w, int h) {
  if (auto it = pictures_.find(std::tie(info.path, w, h)); it != pictures_.end())
    it->second.lastUsed = frame_;
}

bool SpriteTextures::ready(const SpriteInfo& info, int w, int h) {
  auto it = pictures_.find(std::tie(info.path, w, h));
  if (it == pictures_.end()) return false;
  Entry& e = it->second;
  if (e.job && e.job->done()) upload(std::get<0>(it->first), e);
  return !e.job;
}

Picture SpriteTextures::picture(const SpriteInfo& info, int w, int h) {
  Entry& e = entry(info, w, h, true);
  if (e.job) upload(info.path, e);
  e.lastUsed = frame_;
  e.ahead = false;
  return e.picture;
}

void SpriteTextures::keepPart(const SpriteInfo& info, int w, int h, std::optional<PixelRect> part) {
  auto it = pictures_.find(std::tie(info.path, w, h));
  if (it == pictures_.end()) return;
  Entry& e = it->second;
  if (keptWhole_.count(info.path)) part.reset();
  if (e.job) {
    e.part = part;
  } else if (!e.picture.part.empty() && !(part && contains(e.picture.part, *part))) {
    keptWhole_.insert(info.path);
    drop(it);
    request(info, w, h, true);
  }
}

Picture SpriteTextures::anySize(const SpriteInfo& info) {
  const std::string& path = info.path;
  Entry* best = nullptr;
  for (auto it = pictures_.lower_bound(std::tuple<const std::string&, int, int>(path, 0, 0));
       it != pictures_.end() && std::get<0>(it->first) == path; ++it)
    if (!it->second.job && it->second.picture.texture && it->second.picture.part.empty() &&
        (!best || it->second.picture.width > best->picture.width))
      best = &it->second;
  if (!best) return {};
  best->lastUsed = frame_;
  best->ahead = false;
  return best->picture;
}

SDL_Texture* SpriteTextures::placeholder() {
  if (!placeholder_) placeholder_ = stockTexture(renderer_, checkerPicture(), SDL_ScaleModeNearest);
  return placeholder_;
}

SDL_Texture* SpriteTextures::softDot() {
  if (!dot_) dot_ = stockTexture(renderer_, softDotPicture(), SDL_ScaleModeLinear);
  return dot_;
}

void SpriteTextures::endFrame() {
  std::size_t uploaded = 0;
  int ow = 0, oh = 0;  // a picture larger than the screen waits until its part is known
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  for (auto& [key, e] : pictures_)
    if (uploaded < kUploadPerFrame && e.job && e.job->done() &&
        (e.part || (std::get<1>(key) <= ow && std::get<2>(key) <= oh))) {
      upload(std::get<0>(key), e);
      uploaded += e.bytes;
    }
  kept_.clear();
  keptAt_.clear();
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
    const Entry& e = it->second;
    kept_.push_back({&std::get<0>(it->first), e.bytes, e.lastUsed, e.ahead, e.job != nullptr});
    keptAt_.push_back(it);
  }
  picturesToLetGo(kept_, frame_, bytes_, letGo_);
  for (std::size_t i : letGo_) drop(keptAt_[i]);
  ++frame_;
}

void SpriteTextures::drop(Pictures::iterator it) {
  if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
  bytes_ -= it->second.bytes;
  pictures_.erase(it);
}

void SpriteTextures::keepOnlyThisFrame() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    Entry& e = (it++)->second;
    if (e.ahead || (e.job && !e.job->done())) {
      e.ahead = false;
      e.lastUsed = frame_;
    } else if (e.lastUsed != frame_) {
      drop(std::prev(it));
    }
  }
  // The text of a file no picture is left of is read again if the file comes back.
  std::erase_if(svgs_, [&](const auto& svg) {
    auto it = pictures_.lower_bound(std::tuple<const std::string&, int, int>(svg.first, 0, 0));
    return it == pictures_.end() || std::get<0>(it->first) != svg.first;
  });
}

}  // namespace pw::sdl
