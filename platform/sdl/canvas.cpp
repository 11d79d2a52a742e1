// The frame's drawing calls kept as SDL calls and drawn only where FrameChanges finds they
// changed, above a layer of what changes beneath them.
#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/picture/frame_changes.h"
#include "platform/picture/turned_blend.h"

namespace pw::sdl {
namespace {

SDL_Rect sdlRect(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

SDL_Color textureLook(SDL_Texture* t, SDL_BlendMode& blend) {
  SDL_Color c{255, 255, 255, 255};
  SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
  SDL_GetTextureAlphaMod(t, &c.a);
  SDL_GetTextureBlendMode(t, &blend);
  return c;
}

// Takes each value back from the texture before writing it. A texture drawn twice with one tint is
// set up once, and a new alpha alone leaves the tint and blending untouched.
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
  // "software" is the name SDL gives its CPU renderer. For that one keepsPixels_ stays true from
  // here on; for a keepable renderer useKeptPicture() decides it again on each frame.
  software_ = keepsPixels_ = known && info.name && std::string_view(info.name) == "software";
  keepable_ = known && !software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

// Both textures belong to the canvas and were made by the renderer, so the renderer has to outlive
// it.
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
    // A new texture's pixels are undefined. The impossible last size makes end() treat the frame
    // as fresh and draw it whole.
    lastW_ = lastH_ = -1;
  }
  if (!kept_) {
    kept_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    lastW_ = lastH_ = -1;
  }
  // Success leaves the renderer pointed at kept_. end() draws under that setting and points it
  // back at the window when it is done.
  keepsPixels_ = kept_ && SDL_SetRenderTarget(renderer_, kept_) == 0;
  // A picture that was made but can't be drawn into ends the attempts for good. If the creation
  // itself failed, kept_ is null here, keepable_ stays true and the next frame tries again.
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
  // With a null surface_, copy() gives no call a turn source, so turned pictures go through
  // SDL_RenderCopyExF instead.
  if (!software_ || (surface_ && !TurnedPictures::blendsOnto(*surface_->format)))
    surface_ = nullptr;
  changes_.begin();
  calls_.clear();
  vertices_.clear();
  indices_.clear();
}

void Canvas::setClip(const PixelRect* clip) {
  clipped_ = clip != nullptr;
  clip_ = clip ? *clip : PixelRect{};
}

// Records a call together with its visible bounds: on a 100 x 100 target, {90, 90, 20, 20} becomes
// {90, 90, 10, 10}. A call with nothing visible is left out of both changes_ and calls_, which
// must stay in step because run() uses one index for both.
void Canvas::add(Call c, PixelRect bounds, std::uint64_t version, std::uint64_t extra) {
  c.clipped = clipped_;
  c.clip = clip_;
  const PixelRect screen{0, 0, w_, h_};
  bounds = intersect(bounds, clipped_ ? intersect(clip_, screen) : screen);
  if (bounds.empty()) return;
  // The key has to cover whatever alters the call's pixels, or a change would leave old ones
  // standing. The clip enters through the cut bounds. Vertex and index offsets are left out, as
  // they shift when an earlier geometry call grows; the triangles themselves come in through
  // `extra`.
  std::uint64_t k = kHashStart;
  k = mixHash(k, c.kind), k = mixHash(k, c.texture), k = mixHash(k, version);
  k = mixHash(k, c.color), k = mixHash(k, c.blend), k = mixHash(k, c.src);
  k = mixHash(k, c.dst), k = mixHash(k, c.dstF), k = mixHash(k, c.angle);
  k = mixHash(k, c.flipped), k = mixHash(k, bounds), k = mixHash(k, extra);
  // SDL turns a picture anew for every rectangle it meets; our own pass costs only the
  // pixels in each.
  const bool onePiece = (c.kind == Kind::copyEx && !c.turn) || c.kind == Kind::geometry;
  changes_.add({k, bounds, onePiece});
  calls_.push_back(c);
}

void Canvas::clear(SDL_Color color) {
  Call c;
  c.kind = Kind::clear;
  c.color = color;
  // The clip is lifted while the call is recorded, so its bounds are the whole window, and put
  // back for the calls that follow.
  const bool was = clipped_;
  clipped_ = false;
  add(c, {0, 0, w_, h_}, 0);
  clipped_ = was;
}

void Canvas::fill(const PixelRect& rect, SDL_Color color) {
  Call c;
  c.kind = Kind::fill;
  c.color = color;
  c.dst = sdlRect(rect);
  add(c, rect, 0);
}

void Canvas::copy(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& dst,
                  const SDL_Rect* src) {
  Call c;
  c.kind = Kind::copy;
  c.texture = texture;
  // The look is taken now because drawing waits for end(), and by then the same texture may have
  // been tinted for another call.
  c.color = textureLook(texture, c.blend);
  c.dst = dst;
  if (src) c.src = *src;
  add(c, {dst.x, dst.y, dst.w, dst.h}, version);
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
  // Turns under 0.01 degrees are left to SDL. The pointer is kept until end(), which calls
  // turned_.endFrame() after the last run().
  if (surface_ && std::abs(angle) >= 0.01) c.turn = turned_.source(texture, version);
  add(c, turnedArea({dst.x, dst.y, dst.w, dst.h}, angle), version);
}

void Canvas::geometry(SDL_Texture* texture, std::uint64_t version, const SDL_Vertex* vertices,
                      int count, const int* indices, int indexCount) {
  // Besides skipping empty shapes, this protects the read of vertices[0] below.
  if (count <= 0 || indexCount <= 0) return;
  Call c;
  c.kind = Kind::geometry;
  c.texture = texture;
  if (texture) c.color = textureLook(texture, c.blend);
  // Offsets, not pointers, since later calls may make the vectors move. After one quad of 4
  // vertices and 6 indices, the next starts at vertex 4 and index 6; its indices still count from
  // its own first vertex.
  c.firstVertex = static_cast<int>(vertices_.size()), c.vertexCount = count;
  c.firstIndex = static_cast<int>(indices_.size()), c.indexCount = indexCount;
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
  }
  // The vertices and indices are hashed by content, as a shape can change inside an unchanged
  // bounding box.
  std::uint64_t shape = kHashStart;
  for (int i = 0; i < count; ++i)
    shape = mixHash(mixHash(mixHash(shape, vertices[i].position), vertices[i].color),
                    vertices[i].tex_coord);
  shape = mixHash(shape, indices, sizeof(int) * static_cast<std::size_t>(indexCount));
  add(c, touchedPixels(x0, y0, x1, y1), version, shape);
}

// Draws one recorded call inside `area`, cut to the clip it was recorded with, and skips it when
// its bounds lie outside.
void Canvas::run(std::size_t call, const PixelRect& area) {
  const Call& c = calls_[call];
  const PixelRect cut = c.clipped ? intersect(c.clip, area) : area;
  if (intersect(cut, changes_[call].bounds).empty()) return;
  const SDL_Rect clip = sdlRect(cut);
  SDL_RenderSetClipRect(renderer_, &clip);
  switch (c.kind) {
    case Kind::clear:
    case Kind::fill: {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      const SDL_Rect r = c.kind == Kind::clear ? clip : c.dst;
      SDL_RenderFillRect(renderer_, &r);
      // Triangles without a texture take their blending from this renderer setting, so leaving it
      // at NONE would make later translucent shapes overwrite what is beneath.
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
        // This writes to the surface directly, past SDL's clip rectangle, so the cut is handed
        // over explicitly.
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

// Its memory goes with it: a scene that opens draws whole and keeps no layer a while.
void Canvas::dropLayer() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  // Zero is what tells end() that there is no layer, so it must change together with layer_.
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
  // Unlocked whether or not the read worked. After a failed read the locked part can't be relied
  // on, and the caller drops the layer.
  SDL_UnlockTexture(layer_);
  return read;
}

// The layer of the first `calls`, read back from the target that holds them now.
void Canvas::makeLayer(std::size_t calls) {
  // The window's own format, where there is one, makes the copy back a plain one.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  // An unknown format has 0 bytes per pixel and a packed 24-bit one has 3, so both fall back to
  // ARGB8888.
  if (SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
  layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w_, h_);
  if (layer_ && SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE) == 0 &&
      readIntoLayer({0, 0, w_, h_}))
    layerCalls_ = calls;
  else
    dropLayer();
}

void Canvas::end() {
  // Must come before `fresh` is worked out: it can change keepsPixels_ and reset lastW_ and
  // lastH_.
  intoKept_ = keepable_ && useKeptPicture();
  const PixelRect screen{0, 0, w_, h_};
  const bool fresh = !keepsPixels_ || w_ != lastW_ || h_ != lastH_;  // nothing to go by
  std::vector<PixelRect> area =
      fresh ? std::vector<PixelRect>{screen} : changes_.changedArea(w_, h_);
  const std::size_t steady = changes_.steadyChange(fresh);
  // A layer of 5 calls survives a steady count of 0 or 5, but a count of 3 drops it. As dropping
  // sets layerCalls_ to 0, a new layer of 3 can be made further down in this same frame.
  if (fresh || !layerAllowed_ || layerCalls_ > calls_.size() ||
      (steady && layerCalls_ && steady != layerCalls_))
    dropLayer();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The layer is made on a frame drawn whole: the bottom calls, read back, then the rest.
  const bool making = layerAllowed_ && !area.empty() && layerCalls_ == 0 && steady >= 2;
  if (making) {
    area = {screen};
    // The bottom calls are read back before anything above them is drawn, or the upper calls would
    // be baked into the layer. If makeLayer() fails the frame is still complete, because the loop
    // below goes on from `steady` over what is already drawn.
    for (std::size_t i = 0; i < steady; ++i) run(i, screen);
    makeLayer(steady);
  }
  const std::vector<PixelRect> stale =
      making ? std::vector<PixelRect>{} : changes_.staleBelow(layerCalls_);
  bool lost = false;
  const std::size_t from = making ? steady : layerCalls_;
  for (const PixelRect& r : area) {
    if (layerCalls_ && !making) {
      if (std::any_of(stale.begin(), stale.end(),
                      [&](const PixelRect& s) { return !intersect(s, r).empty(); })) {
        for (std::size_t i = 0; i < layerCalls_; ++i) run(i, r);  // and mended
        // Read back before the upper calls are drawn over it. A failure doesn't harm this frame,
        // as the calls are already on the target; the layer is dropped after the loop because the
        // remaining rectangles still start above it.
        lost = !readIntoLayer(r) || lost;
      } else {
        const SDL_Rect part = sdlRect(r);
        SDL_RenderSetClipRect(renderer_, &part);
        SDL_RenderCopy(renderer_, layer_, &part, &part);
      }
    }
    for (std::size_t i = from; i < calls_.size(); ++i) run(i, r);
  }
  if (lost) dropLayer();
  SDL_RenderSetClipRect(renderer_, nullptr);
  lastW_ = w_, lastH_ = h_;
  turned_.endFrame();
  // The window must be the target again before show() copies kept_ onto it.
  if (intoKept_) SDL_SetRenderTarget(renderer_, nullptr);
  shown_ = std::move(area);
}

long long Canvas::redrawnArea() const {
  long long area = 0;
  // Widened before multiplying, so the product isn't limited to int. Rectangles of 100 x 20 and 10
  // x 10 give 2100.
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
    // If the window refuses the partial update, control falls through to presenting it whole.
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0)
      return;
  }
  if (intoKept_) {
    // Copied unblended and in full, since the window's back buffer has no defined contents after a
    // present and the kept alpha must not mix with it.
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace pw::sdl
