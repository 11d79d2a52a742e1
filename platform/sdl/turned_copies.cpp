#include "platform/sdl/turned_copies.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pixels.h"

namespace pw::sdl {
namespace {

constexpr std::size_t kMostSpare = 16;

// a + (b - a) x f / 256 on all four channels at once, two at a time.
inline Uint32 mixPixels(Uint32 a, Uint32 b, Uint32 f) {
  const Uint32 rb = (((a & 0xff00ff) * (256 - f) + (b & 0xff00ff) * f) >> 8) & 0xff00ff;
  const Uint32 ag = (((a >> 8) & 0xff00ff) * (256 - f) + ((b >> 8) & 0xff00ff) * f) & 0xff00ff00;
  return rb | ag;
}

// The four pixels p[0], p[1] above p[stride], p[stride + 1], weighted by fx across and fy
// down (0 to 255).
inline Uint32 mixFour(const Uint32* p, int stride, Uint32 fx, Uint32 fy) {
#if defined(__SSE2__)
  // Each channel as a 16-bit lane: the two rows, then the two columns.
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128i bottom =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
  const __m128i down = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                    _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
      8);
  const __m128i across = _mm_srli_epi16(
      _mm_add_epi16(
          _mm_mullo_epi16(down, _mm_set1_epi16(static_cast<short>(256 - fx))),
          _mm_mullo_epi16(_mm_srli_si128(down, 8), _mm_set1_epi16(static_cast<short>(fx)))),
      8);
  return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
#else
  return mixPixels(mixPixels(p[0], p[1], fx), mixPixels(p[stride], p[stride + 1], fx), fy);
#endif
}

// The picture at (u, v) in 16.16 fixed point, between its four nearest pixels; beyond the
// picture it is clear, so that the turned edges come out smooth.
inline Uint32 bilinear(const Uint32* px, int stride, int w, int h, int u, int v) {
  const int x0 = u >> 16, y0 = v >> 16;
  const auto fx = static_cast<Uint32>((u >> 8) & 0xff), fy = static_cast<Uint32>((v >> 8) & 0xff);
  if (static_cast<unsigned>(x0) < static_cast<unsigned>(w - 1) &&
      static_cast<unsigned>(y0) < static_cast<unsigned>(h - 1)) {
    const Uint32* p = px + y0 * stride + x0;
    const Uint32 a = p[0], b = p[1], c = p[stride], d = p[stride + 1];
    if (a == b && a == c && a == d) return a;  // inside a flat area, or clear
    return mixFour(p, stride, fx, fy);
  }
  if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) return 0;
  auto at = [&](int x, int y) -> Uint32 {
    return x >= 0 && y >= 0 && x < w && y < h ? px[y * stride + x] : 0;
  };
  return mixPixels(mixPixels(at(x0, y0), at(x0 + 1, y0), fx),
                   mixPixels(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

}  // namespace

TurnedCopies::~TurnedCopies() {
  for (auto& [key, c] : copies_) SDL_DestroyTexture(c.texture);
  for (SDL_Texture* t : spare_) SDL_DestroyTexture(t);
}

const TurnedCopies::Source* TurnedCopies::source(SDL_Texture* texture, std::uint64_t version) {
  auto [it, fresh] = sources_.try_emplace({texture, version});
  Source& s = it->second;
  s.used = true;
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

SDL_Texture* TurnedCopies::textureOf(int w, int h) {
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    int tw = 0, th = 0;
    SDL_QueryTexture(*it, nullptr, nullptr, &tw, &th);
    if (tw >= w && th >= h && tw * th <= 2 * std::max(w * h, 1024)) {
      SDL_Texture* t = *it;
      spare_.erase(it);
      return t;
    }
  }
  // A little larger, so that a picture turning from frame to frame reuses it.
  return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                           (w + 15) & ~15, (h + 15) & ~15);
}

bool TurnedCopies::make(Copy& c, const Source& s, const SDL_Rect& src, const SDL_FRect& dst,
                        double angle, bool flipped) {
  const double r = angle * M_PI / 180;
  const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  const PixelRect area = turnedArea(dst, angle);
  const SDL_Rect at{area.x, area.y, area.w, area.h};
  const SDL_Rect whole{0, 0, s.w, s.h};
  SDL_Rect part{};
  if (!SDL_IntersectRect(&src, &whole, &part) || at.w > 4096 || at.h > 4096 || !(dst.w >= 1) ||
      !(dst.h >= 1))
    return false;
  if (!(c.texture = textureOf(at.w, at.h))) return false;
  const SDL_Rect made{0, 0, at.w, at.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(c.texture, &made, &pixels, &pitch) != 0) return false;
  const Uint32* px = s.pixels.data() + part.y * s.w + part.x;
  // Source pixels per screen pixel, in 16.16 fixed point; a mirrored picture runs upwards.
  const float kx = 65536.0f * static_cast<float>(part.w) / dst.w;
  const float ky = 65536.0f * static_cast<float>(part.h) / dst.h * (flipped ? -1.0f : 1.0f);
  const int du = static_cast<int>(std::lround(cs * kx)),
            dv = static_cast<int>(std::lround(-sn * ky));
  for (int j = 0; j < at.h; ++j) {
    // The row's first pixel centre, turned back into the unturned rectangle, from its centre.
    const float px0 = static_cast<float>(at.x) + 0.5f - cx;
    const float py = static_cast<float>(at.y + j) + 0.5f - cy;
    const float x = px0 * cs + py * sn, y = -px0 * sn + py * cs;
    int u = static_cast<int>(std::lround(x * kx + 32768.0f * static_cast<float>(part.w) - 32768));
    int v = static_cast<int>(std::lround(y * ky + 32768.0f * static_cast<float>(part.h) - 32768));
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + j * pitch);
    for (int i = 0; i < at.w; ++i, u += du, v += dv)
      out[i] = bilinear(px, s.w, part.w, part.h, u, v);
  }
  SDL_UnlockTexture(c.texture);
  c.at = at;
  c.serial = ++made_;
  return true;
}

void TurnedCopies::draw(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& src,
                        const SDL_FRect& dst, double angle, bool flipped) {
  auto sixteenths = [](float v) {
    return std::lround(std::clamp(v, -kPixelBound, kPixelBound) * 16);
  };
  const Key key{texture,
                version,
                src.x,
                src.y,
                src.w,
                src.h,
                sixteenths(dst.x),
                sixteenths(dst.y),
                sixteenths(dst.w),
                sixteenths(dst.h),
                std::lround(angle * 100),
                flipped};
  // Only scaled, SDL's own copy is quick enough; turned, only on the GPU.
  const bool ours = canvas_.software() && std::abs(angle) >= 0.01;
  const Source* s = ours ? source(texture, version) : nullptr;
  auto [it, fresh] = s ? copies_.try_emplace(key) : std::pair{copies_.end(), false};
  if (s && (!fresh || make(it->second, *s, src, dst, angle, flipped))) {
    Copy& c = it->second;
    c.used = true;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    setTextureLook(c.texture, textureLook(texture, mode), SDL_BLENDMODE_BLEND);  // clear corners
    const SDL_Rect part{0, 0, c.at.w, c.at.h};
    canvas_.copy(c.texture, c.serial, c.at, &part);
    return;
  }
  if (s && fresh) {  // could not be made: drawn as SDL draws it
    if (it->second.texture) spare_.push_back(it->second.texture);
    copies_.erase(it);
  }
  canvas_.copy(texture, version, src, dst, angle, flipped);
}

void TurnedCopies::endFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.used) {
      (it++)->second.used = false;
      continue;
    }
    spare_.push_back(it->second.texture);
    it = copies_.erase(it);
  }
  while (spare_.size() > kMostSpare) {
    SDL_DestroyTexture(spare_.front());
    spare_.erase(spare_.begin());
  }
  std::erase_if(sources_, [](const auto& kv) { return !kv.second.used; });
  for (auto& [key, s] : sources_) s.used = false;
}

}  // namespace pw::sdl
