#include "platform/sdl/turned_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/canvas.h"

namespace pw::sdl {
namespace {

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

// The picture at (u, v) in 16.16 fixed point, where its four nearest pixels all lie inside
// the picture.
inline Uint32 inside(const Uint32* px, int stride, int u, int v) {
  const Uint32* p = px + (v >> 16) * stride + (u >> 16);
  // Two pixels of each row in one read: in a flat area, or a clear one, all four are equal.
  std::uint64_t top, bottom;
  std::memcpy(&top, p, sizeof top);
  std::memcpy(&bottom, p + stride, sizeof bottom);
  if (top == bottom && static_cast<Uint32>(top) == static_cast<Uint32>(top >> 32))
    return static_cast<Uint32>(top);
  return mixFour(p, stride, static_cast<Uint32>((u >> 8) & 0xff),
                 static_cast<Uint32>((v >> 8) & 0xff));
}

// The same anywhere: beyond the picture it is clear, so that the turned edges come out
// smooth.
inline Uint32 bilinear(const Uint32* px, int stride, int w, int h, int u, int v) {
  const int x0 = u >> 16, y0 = v >> 16;
  if (static_cast<unsigned>(x0) < static_cast<unsigned>(w - 1) &&
      static_cast<unsigned>(y0) < static_cast<unsigned>(h - 1))
    return inside(px, stride, u, v);
  if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) return 0;
  const auto fx = static_cast<Uint32>((u >> 8) & 0xff), fy = static_cast<Uint32>((v >> 8) & 0xff);
  auto at = [&](int x, int y) -> Uint32 {
    return x >= 0 && y >= 0 && x < w && y < h ? px[y * stride + x] : 0;
  };
  return mixPixels(mixPixels(at(x0, y0), at(x0 + 1, y0), fx),
                   mixPixels(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

// The steps i in [0, n) at which f + i x df lies in [lo, hi), as [first, last).
std::pair<int, int> stepsWithin(long long f, long long df, long long lo, long long hi, int n) {
  if (df == 0) return f >= lo && f < hi ? std::pair{0, n} : std::pair{0, 0};
  // f + i df >= lo and f + i df < hi, solved for i either way round.
  auto ceilDiv = [](long long a, long long b) {
    return a / b + ((a % b != 0) && ((a < 0) == (b < 0)));
  };
  long long first = 0, last = n;
  if (df > 0) {
    first = std::max(first, ceilDiv(lo - f, df));
    last = std::min(last, ceilDiv(hi - f, df));
  } else {
    first = std::max(first, ceilDiv(f - hi + 1, -df));
    last = std::min(last, ceilDiv(f - lo + 1, -df));
  }
  return first < last ? std::pair{static_cast<int>(first), static_cast<int>(last)}
                      : std::pair{0, 0};
}

}  // namespace

const TurnSource* TurnedPictures::source(SDL_Texture* texture, std::uint64_t version) {
  auto [it, fresh] = sources_.try_emplace({texture, version});
  TurnSource& s = it->second;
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

void TurnedPictures::endFrame() {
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
  const SDL_Rect whole{0, 0, s.w, s.h};
  SDL_Rect part{};
  if (!SDL_IntersectRect(&src, &whole, &part) || !(dst.w >= 1) || !(dst.h >= 1) || tint.a == 0)
    return;
  const PixelRect turned = turnedArea(dst, angle);
  const PixelRect area = intersect(intersect(turned, clip), {0, 0, target.w, target.h});
  if (area.empty()) return;
  const double r = angle * M_PI / 180;
  const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  const Uint32* px = s.pixels.data() + part.y * s.w + part.x;
  // Source pixels per screen pixel, in 16.16 fixed point; a mirrored picture runs upwards.
  const float kx = 65536.0f * static_cast<float>(part.w) / dst.w;
  const float ky = 65536.0f * static_cast<float>(part.h) / dst.h * (flipped ? -1.0f : 1.0f);
  const int du = static_cast<int>(std::lround(cs * kx)),
            dv = static_cast<int>(std::lround(-sn * ky));
  const bool swapRB = target.format->Rmask == 0xffu;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  const Uint32 fade = tint.a + (tint.a >> 7);            // 0 to 256
  const bool plain = !tinted && !swapRB && fade == 256;  // an opaque pixel lands as it is
  const bool mustLock = SDL_MUSTLOCK(&target);
  if (mustLock && SDL_LockSurface(&target) != 0) return;
  // Copies, so that the stores to the target's pixels cannot be taken to change them.
  const int stride = s.w, pw = part.w, ph = part.h;
  Uint8* const rows = static_cast<Uint8*>(target.pixels);
  const int pitch = target.pitch;
  // The pixel centre where the turned row j starts, turned back into the unturned
  // rectangle, from its centre, and stepped on to the first in the cut: the same pixels
  // whatever the cut, so that a frame drawn in parts matches one drawn whole.
  auto rowStart = [&](int j) {
    const float px0 = static_cast<float>(turned.x) + 0.5f - cx;
    const float py = static_cast<float>(area.y + j) + 0.5f - cy;
    const float x = px0 * cs + py * sn, y = -px0 * sn + py * cs;
    const int u = static_cast<int>(std::lround(x * kx + 32768.0f * static_cast<float>(pw) - 32768));
    const int v = static_cast<int>(std::lround(y * ky + 32768.0f * static_cast<float>(ph) - 32768));
    return std::pair{u + (area.x - turned.x) * du, v + (area.x - turned.x) * dv};
  };
  // The pixels a row will read, asked for a few rows ahead: a turned walk crosses the
  // picture's rows in pieces too short for the processor to foresee, and after a frame's
  // wait they are seldom still in cache.
  auto fetchAhead = [&](int j) {
    const auto [u, v] = rowStart(j);
    for (int i = 0; i < area.w; i += 8) {
      const long long x = (u + static_cast<long long>(i) * du) >> 16,
                      y = (v + static_cast<long long>(i) * dv) >> 16;
      if (x >= 0 && x < pw && y >= 0 && y + 1 < ph) {
        __builtin_prefetch(px + y * stride + x);
        __builtin_prefetch(px + (y + 1) * stride + x);
      }
    }
  };
  constexpr int kAhead = 4;
  for (int j = 0; j < std::min(kAhead, area.h); ++j) fetchAhead(j);
  for (int j = 0; j < area.h; ++j) {
    const std::pair<int, int> start = rowStart(j);
    const int u = start.first, v = start.second;
    if (j + kAhead < area.h) fetchAhead(j + kAhead);
    Uint32* const out = reinterpret_cast<Uint32*>(rows + (area.y + j) * pitch) + area.x;
    // Only where the picture or its smoothed edge is: clear beyond.
    const auto [fromU, toU] = stepsWithin(u, du, -65536, 65536LL * pw, area.w);
    const auto [fromV, toV] = stepsWithin(v, dv, -65536, 65536LL * ph, area.w);
    const int from = std::max(fromU, fromV), to = std::min(toU, toV);
    if (from >= to) continue;
    // Within that, where all four neighbours lie inside the picture.
    const auto [inU0, inU1] = stepsWithin(u, du, 0, 65536LL * (pw - 1), area.w);
    const auto [inV0, inV1] = stepsWithin(v, dv, 0, 65536LL * (ph - 1), area.w);
    const int in1 = std::clamp(std::min(inU1, inV1), from, to);
    const int in0 = std::clamp(std::max(inU0, inV0), from, in1);
    auto over = [&](int i, Uint32 p) {
      Uint32 a = p >> 24;
      if (a == 0) return;
      if (tinted)
        p = ((((p >> 16) & 0xff) * tint.r / 255) << 16) |
            ((((p >> 8) & 0xff) * tint.g / 255) << 8) | ((p & 0xff) * tint.b / 255);
      if (swapRB) p = (p & 0xff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
      a = (a + (a >> 7)) * fade >> 8;  // 0 to 256
      // Over the target: its own alpha, where it has one, goes towards opaque.
      out[i] = a >= 256 ? p | 0xff000000u : mixPixels(out[i], p | 0xff000000u, a);
    };
    auto edge = [&](int i0, int i1) {
      for (int i = i0; i < i1; ++i) over(i, bilinear(px, stride, pw, ph, u + i * du, v + i * dv));
    };
    edge(from, in0);
    int iu = u + in0 * du, iv = v + in0 * dv;
    for (int i = in0; i < in1; ++i, iu += du, iv += dv) {
      const Uint32 p = inside(px, stride, iu, iv);
      if (plain && p >= 0xff000000u)
        out[i] = p;
      else
        over(i, p);
    }
    edge(in1, to);
  }
  if (mustLock) SDL_UnlockSurface(&target);
}

}  // namespace pw::sdl
