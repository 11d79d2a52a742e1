// The frame's drawing calls kept, compared with the last frame's and drawn only where they
// changed, above a layer of what changes beneath them. One file, as the comparison, the
// layer and the drawing all work on the same records of the calls.
#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/picture/pixels.h"

namespace pw::sdl {
namespace {

// The changed area is gathered in cells of this many pixels, so that it comes out as a few
// rectangles rather than one per call.
constexpr int kCell = 32;
// Beyond this many rectangles, or this share of the target, the whole target is drawn.
constexpr std::size_t kMostRects = 12;
constexpr double kMostShare = 0.6;
// A call that changed on this many frames in a row changes on every frame; the calls
// beneath it are then kept as a layer (making one costs a whole frame and a read back).
constexpr int kSettleFrames = 30;

std::uint64_t mix(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
std::uint64_t mixValue(std::uint64_t h, const T& v) {
  return mix(h, &v, sizeof v);
}

PixelRect pixelsOf(float x0, float y0, float x1, float y1) {
  // One pixel more on each side: filtering and SDL's own rounding stay inside.
  const int l = floorPixels(x0) - 1, t = floorPixels(y0) - 1;
  return {l, t, ceilPixels(x1) + 1 - l, ceilPixels(y1) + 1 - t};
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

SDL_Rect sdlRect(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

PixelRect turnedArea(const SDL_FRect& dst, double angle) {
  const double r = angle * M_PI / 180;
  const float cs = static_cast<float>(std::abs(std::cos(r))),
              sn = static_cast<float>(std::abs(std::sin(r)));
  const float hw = (dst.w * cs + dst.h * sn) / 2, hh = (dst.w * sn + dst.h * cs) / 2;
  const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  return pixelsOf(cx - hw, cy - hh, cx + hw, cy + hh);
}

SDL_Color textureLook(SDL_Texture* t, SDL_BlendMode& blend) {
  SDL_Color c{255, 255, 255, 255};
  SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
  SDL_GetTextureAlphaMod(t, &c.a);
  SDL_GetTextureBlendMode(t, &blend);
  return c;
}

void setTextureLook(SDL_Texture* t, SDL_Color c, SDL_BlendMode blend) {
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetTextureColorMod(t, &r, &g, &b);
  if (r != c.r || g != c.g || b != c.b) SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_GetTextureAlphaMod(t, &a);
  if (a != c.a) SDL_SetTextureAlphaMod(t, c.a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(t, &mode);
  if (mode != blend) SDL_SetTextureBlendMode(t, blend);
}

Canvas::Canvas(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), turned_(renderer) {
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
  software_ = keepsPixels_ = known && info.name && std::string_view(info.name) == "software";
  keepable_ = known && !software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

Canvas::~Canvas() {
  dropLayer();
  if (kept_) SDL_DestroyTexture(kept_);
}

// The picture the frame is drawn into, of the window's size; false when there is none and
// the window is drawn whole.
bool Canvas::useKeptPicture() {
  int kw = 0, kh = 0;
  if (kept_ && (SDL_QueryTexture(kept_, nullptr, nullptr, &kw, &kh) != 0 || kw != w_ || kh != h_)) {
    SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    lastW_ = lastH_ = -1;
  }
  if (!kept_) {
    kept_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    lastW_ = lastH_ = -1;
  }
  keepsPixels_ = kept_ && SDL_SetRenderTarget(renderer_, kept_) == 0;
  if (!keepsPixels_ && kept_) {
    SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keepable_ = false;  // drawn whole from now on
  }
  return keepsPixels_;
}

void Canvas::begin(int w, int h) {
  w_ = w, h_ = h;
  clipped_ = false;
  // Our own pass turns pictures straight into the software renderer's pixels: the picture
  // given, or the window's surface, which a resize may renew.
  surface_ = target_;
  if (software_ && !surface_)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
      surface_ = SDL_GetWindowSurface(window);
  if (!software_ || (surface_ && !TurnedPictures::blendsOnto(*surface_->format)))
    surface_ = nullptr;
  calls_.swap(last_);
  calls_.clear();
  vertices_.clear();
  indices_.clear();
}

void Canvas::setClip(const PixelRect* clip) {
  clipped_ = clip != nullptr;
  clip_ = clip ? *clip : PixelRect{};
}

void Canvas::add(Call c, std::uint64_t version, std::uint64_t extra) {
  c.clipped = clipped_;
  c.clip = clip_;
  const PixelRect screen{0, 0, w_, h_};
  c.bounds = intersect(c.bounds, clipped_ ? intersect(clip_, screen) : screen);
  if (c.bounds.empty()) return;
  std::uint64_t k = 14695981039346656037ull;
  k = mixValue(k, c.kind), k = mixValue(k, c.texture), k = mixValue(k, version);
  k = mixValue(k, c.color), k = mixValue(k, c.blend), k = mixValue(k, c.src);
  k = mixValue(k, c.dst), k = mixValue(k, c.dstF), k = mixValue(k, c.angle);
  k = mixValue(k, c.flipped), k = mixValue(k, c.bounds), k = mixValue(k, extra);
  c.key = k;
  calls_.push_back(c);
}

void Canvas::clear(SDL_Color color) {
  Call c;
  c.kind = Kind::clear;
  c.color = color;
  c.bounds = {0, 0, w_, h_};
  const bool was = clipped_;
  clipped_ = false;
  add(c, 0);
  clipped_ = was;
}

void Canvas::fill(const PixelRect& rect, SDL_Color color) {
  Call c;
  c.kind = Kind::fill;
  c.color = color;
  c.dst = sdlRect(rect);
  c.bounds = rect;
  add(c, 0);
}

void Canvas::copy(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& dst,
                  const SDL_Rect* src) {
  Call c;
  c.kind = Kind::copy;
  c.texture = texture;
  c.color = textureLook(texture, c.blend);
  c.dst = dst;
  if (src) c.src = *src;
  c.bounds = {dst.x, dst.y, dst.w, dst.h};
  add(c, version);
}

void Canvas::copy(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& src,
                  const SDL_FRect& dst, double angle, bool flipped) {
  Call c;
  c.kind = Kind::copyEx;
  c.texture = texture;
  c.color = textureLook(texture, c.blend);
  c.src = src;
  c.dstF = dst;
  c.angle = angle;
  c.flipped = flipped;
  c.bounds = turnedArea(dst, angle);
  if (surface_ && std::abs(angle) >= 0.01) c.turn = turned_.source(texture, version);
  add(c, version);
}

void Canvas::geometry(SDL_Texture* texture, std::uint64_t version, const SDL_Vertex* vertices,
                      int count, const int* indices, int indexCount) {
  if (count <= 0 || indexCount <= 0) return;
  Call c;
  c.kind = Kind::geometry;
  c.texture = texture;
  if (texture) c.color = textureLook(texture, c.blend);
  c.firstVertex = static_cast<int>(vertices_.size()), c.vertexCount = count;
  c.firstIndex = static_cast<int>(indices_.size()), c.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
  }
  c.bounds = pixelsOf(x0, y0, x1, y1);
  std::uint64_t shape = 14695981039346656037ull;
  for (int i = 0; i < count; ++i)
    shape = mixValue(mixValue(mixValue(shape, vertices[i].position), vertices[i].color),
                     vertices[i].tex_coord);
  shape = mix(shape, indices, sizeof(int) * static_cast<std::size_t>(indexCount));
  add(c, version, shape);
}

std::vector<PixelRect> Canvas::changedArea() const {
  const PixelRect screen{0, 0, w_, h_};
  if (!keepsPixels_ || w_ != lastW_ || h_ != lastH_) return {screen};
  const int cols = (w_ + kCell - 1) / kCell, rows = (h_ + kCell - 1) / kCell;
  std::vector<char> cells(static_cast<std::size_t>(cols) * rows, 0);
  bool any = false;
  auto mark = [&](const PixelRect& r) {
    const PixelRect b = intersect(r, screen);
    if (b.empty()) return;
    any = true;
    for (int y = b.y / kCell; y <= (b.y + b.h - 1) / kCell; ++y)
      std::fill_n(cells.begin() + y * cols + b.x / kCell, (b.x + b.w - 1) / kCell - b.x / kCell + 1,
                  1);
  };
  const std::size_t n = std::max(calls_.size(), last_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Call* now = i < calls_.size() ? &calls_[i] : nullptr;
    const Call* was = i < last_.size() ? &last_[i] : nullptr;
    if (now && was && now->key == was->key) continue;
    if (now) mark(now->bounds);
    if (was) mark(was->bounds);
  }
  if (!any) return {};
  // Runs of changed cells along each row, grown downwards while the next row has the same.
  std::vector<PixelRect> rects;
  std::vector<std::pair<int, int>> open;  // (index into rects, last row) of growing rects
  long long area = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols;) {
      if (!cells[y * cols + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < cols && cells[y * cols + end]) ++end;
      const PixelRect run{x * kCell, y * kCell, (end - x) * kCell, kCell};
      auto grown = std::find_if(open.begin(), open.end(), [&](const auto& o) {
        const PixelRect& r = rects[o.first];
        return o.second == y - 1 && r.x == run.x && r.w == run.w;
      });
      if (grown != open.end()) {
        rects[grown->first].h += kCell;
        grown->second = y;
      } else {
        open.emplace_back(static_cast<int>(rects.size()), y);
        rects.push_back(run);
      }
      area += static_cast<long long>(run.w) * run.h;
      x = end;
    }
  if (rects.size() > kMostRects || area > kMostShare * w_ * h_) return {screen};
  // SDL turns a picture anew for every rectangle it meets: those become one. Our own pass
  // costs only the pixels in each.
  for (const Call& c : calls_) {
    if ((c.kind != Kind::copyEx || c.turn) && c.kind != Kind::geometry) continue;
    PixelRect joined;
    int meets = 0;
    for (const PixelRect& r : rects)
      if (!intersect(r, c.bounds).empty()) joined = meets++ ? unite(joined, r) : r;
    if (meets < 2) continue;
    for (bool grew = true; grew;) {  // taking in every rectangle the union reaches
      grew = false;
      for (auto it = rects.begin(); it != rects.end();)
        if (!intersect(*it, joined).empty()) {
          joined = unite(joined, *it);
          it = rects.erase(it);
          grew = true;
        } else {
          ++it;
        }
    }
    rects.push_back(joined);
  }
  for (PixelRect& r : rects) r = intersect(r, screen);
  return rects;
}

void Canvas::run(const Call& c, const PixelRect& area) {
  const PixelRect cut = c.clipped ? intersect(c.clip, area) : area;
  if (intersect(cut, c.bounds).empty()) return;
  const SDL_Rect clip = sdlRect(cut);
  SDL_RenderSetClipRect(renderer_, &clip);
  switch (c.kind) {
    case Kind::clear:
    case Kind::fill: {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      const SDL_Rect r = c.kind == Kind::clear ? clip : c.dst;
      SDL_RenderFillRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    }
    case Kind::copy:
      setTextureLook(c.texture, c.color, c.blend);
      SDL_RenderCopy(renderer_, c.texture, c.src.w > 0 ? &c.src : nullptr, &c.dst);
      return;
    case Kind::copyEx:
      if (c.turn) {  // onto the pixels, once SDL has drawn what comes before
        SDL_RenderFlush(renderer_);
        TurnedPictures::blend(*surface_, cut, *c.turn, c.src, c.dstF, c.angle, c.flipped, c.color);
        return;
      }
      setTextureLook(c.texture, c.color, c.blend);
      SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dstF, c.angle, nullptr,
                        c.flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      return;
    case Kind::geometry:
      if (c.texture) setTextureLook(c.texture, c.color, c.blend);
      SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                         indices_.data() + c.firstIndex, c.indexCount);
      return;
  }
}

// The lowest call that changed on each of the last kSettleFrames frames (a title that
// swings for ever), or 0: the calls beneath it are worth keeping as a layer.
std::size_t Canvas::steadyChange(bool fresh) {
  if (fresh) changing_.clear();
  changing_.resize(calls_.size(), 0);
  if (fresh) return 0;
  std::size_t lowest = 0;
  for (std::size_t i = calls_.size(); i-- > 0;) {
    const bool changed = i >= last_.size() || calls_[i].key != last_[i].key;
    changing_[i] = changed ? changing_[i] + 1 : 0;
    if (changing_[i] >= kSettleFrames) lowest = i;
  }
  return lowest;
}

// Its memory goes with it: a scene that opens draws whole and keeps no layer a while.
void Canvas::dropLayer() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layerCalls_ = 0;
}

// The target's pixels in `r`, as they are now, read back into the layer.
bool Canvas::readIntoLayer(const PixelRect& r) {
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  void* pixels = nullptr;
  int pitch = 0;
  const SDL_Rect part = sdlRect(r);
  if (SDL_QueryTexture(layer_, &format, nullptr, nullptr, nullptr) != 0 ||
      SDL_LockTexture(layer_, &part, &pixels, &pitch) != 0)
    return false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  const bool read = SDL_RenderReadPixels(renderer_, &part, format, pixels, pitch) == 0;
  SDL_UnlockTexture(layer_);
  return read;
}

// The layer of the first `calls`, read back from the target that holds them now.
void Canvas::makeLayer(std::size_t calls) {
  // The window's own format, where there is one, makes the copy back a plain one.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  if (SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
  layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w_, h_);
  if (layer_ && SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE) == 0 &&
      readIntoLayer({0, 0, w_, h_}))
    layerCalls_ = calls;
  else
    dropLayer();
}

// Where the layer no longer holds what its calls draw: around those that changed.
std::vector<PixelRect> Canvas::staleInLayer() const {
  std::vector<PixelRect> stale;
  for (std::size_t i = 0; i < layerCalls_; ++i) {
    if (i < last_.size() && calls_[i].key == last_[i].key) continue;
    stale.push_back(calls_[i].bounds);
    if (i < last_.size()) stale.push_back(last_[i].bounds);
  }
  return stale;
}

void Canvas::end() {
  intoKept_ = keepable_ && useKeptPicture();
  std::vector<PixelRect> area = changedArea();
  const PixelRect screen{0, 0, w_, h_};
  const bool fresh = !keepsPixels_ || w_ != lastW_ || h_ != lastH_;  // nothing to go by
  const std::size_t steady = steadyChange(fresh);
  if (fresh || layerCalls_ > calls_.size() || (steady && layerCalls_ && steady != layerCalls_))
    dropLayer();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The layer is made on a frame drawn whole: the bottom calls, read back, then the rest.
  const bool making = !area.empty() && layerCalls_ == 0 && steady >= 2;
  if (making) {
    area = {screen};
    for (std::size_t i = 0; i < steady; ++i) run(calls_[i], screen);
    makeLayer(steady);
  }
  const std::vector<PixelRect> stale = making ? std::vector<PixelRect>{} : staleInLayer();
  bool lost = false;
  const std::size_t from = making ? steady : layerCalls_;
  for (const PixelRect& r : area) {
    if (layerCalls_ && !making) {
      if (std::any_of(stale.begin(), stale.end(),
                      [&](const PixelRect& s) { return !intersect(s, r).empty(); })) {
        for (std::size_t i = 0; i < layerCalls_; ++i) run(calls_[i], r);  // and mended
        lost = !readIntoLayer(r) || lost;
      } else {
        const SDL_Rect part = sdlRect(r);
        SDL_RenderSetClipRect(renderer_, &part);
        SDL_RenderCopy(renderer_, layer_, &part, &part);
      }
    }
    for (std::size_t i = from; i < calls_.size(); ++i) run(calls_[i], r);
  }
  if (lost) dropLayer();
  SDL_RenderSetClipRect(renderer_, nullptr);
  lastW_ = w_, lastH_ = h_;
  turned_.endFrame();
  if (intoKept_) SDL_SetRenderTarget(renderer_, nullptr);
  shown_ = std::move(area);
}

long long Canvas::redrawnArea() const {
  long long area = 0;
  for (const PixelRect& r : shown_) area += static_cast<long long>(r.w) * r.h;
  return area;
}

void Canvas::show() {
  if (shown_.empty()) return;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (software_ && !target_ && window) {
    // Drawn into the window's own surface: the display server copies only these.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : shown_) rects.push_back(sdlRect(r));
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0)
      return;
  }
  if (intoKept_) {
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace pw::sdl
