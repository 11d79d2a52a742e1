#include "platform/picture/turned_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/picture/pixels.h"

namespace pw {
namespace {

// a + (b - a) x f / 256 on all four channels at once, two at a time.
inline std::uint32_t mixPixels(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t rb = (((a & 0xff00ff) * (256 - f) + (b & 0xff00ff) * f) >> 8) & 0xff00ff;
  const std::uint32_t ag =
      (((a >> 8) & 0xff00ff) * (256 - f) + ((b >> 8) & 0xff00ff) * f) & 0xff00ff00;
  return rb | ag;
}

// The four pixels p[0], p[1] above p[stride], p[stride + 1], weighted by fx across and fy
// down (0 to 255).
inline std::uint32_t mixFour(const std::uint32_t* p, int stride, std::uint32_t fx,
                             std::uint32_t fy) {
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
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
#else
  return mixPixels(mixPixels(p[0], p[1], fx), mixPixels(p[stride], p[stride + 1], fx), fy);
#endif
}

// The picture at (u, v) in 16.16 fixed point, where its four nearest pixels all lie inside
// the picture.
inline std::uint32_t inside(const std::uint32_t* px, int stride, int u, int v) {
  const std::uint32_t* p = px + (v >> 16) * stride + (u >> 16);
  // Two pixels of each row in one read: in a flat area, or a clear one, all four are equal.
  std::uint64_t top, bottom;
  std::memcpy(&top, p, sizeof top);
  std::memcpy(&bottom, p + stride, sizeof bottom);
  if (top == bottom && static_cast<std::uint32_t>(top) == static_cast<std::uint32_t>(top >> 32))
    return static_cast<std::uint32_t>(top);
  return mixFour(p, stride, static_cast<std::uint32_t>((u >> 8) & 0xff),
                 static_cast<std::uint32_t>((v >> 8) & 0xff));
}

// The same anywhere: beyond the picture it is clear, so that the turned edges come out
// smooth.
inline std::uint32_t bilinear(const std::uint32_t* px, int stride, int w, int h, int u, int v) {
  const int x0 = u >> 16, y0 = v >> 16;
  if (static_cast<unsigned>(x0) < static_cast<unsigned>(w - 1) &&
      static_cast<unsigned>(y0) < static_cast<unsigned>(h - 1))
    return inside(px, stride, u, v);
  if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) return 0;
  const auto fx = static_cast<std::uint32_t>((u >> 8) & 0xff),
             fy = static_cast<std::uint32_t>((v >> 8) & 0xff);
  auto at = [&](int x, int y) -> std::uint32_t {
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

PixelRect touchedPixels(float x0, float y0, float x1, float y1) {
  const int l = floorPixels(x0) - 1, t = floorPixels(y0) - 1;
  return {l, t, ceilPixels(x1) + 1 - l, ceilPixels(y1) + 1 - t};
}

PixelRect turnedArea(const FloatRect& dst, double angle) {
  const double r = angle * M_PI / 180;
  const float cs = static_cast<float>(std::abs(std::cos(r))),
              sn = static_cast<float>(std::abs(std::sin(r)));
  const float hw = (dst.w * cs + dst.h * sn) / 2, hh = (dst.w * sn + dst.h * cs) / 2;
  const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  return touchedPixels(cx - hw, cy - hh, cx + hw, cy + hh);
}

void blendTurned(TargetPixels target, const PixelRect& clip, const ArgbPixels& s,
                 const PixelRect& src, const FloatRect& dst, double angle, bool flipped,
                 Rgba8 tint) {
  const PixelRect part = intersect(src, {0, 0, s.w, s.h});
  if (part.empty() || !(dst.w >= 1) || !(dst.h >= 1) || tint.a == 0) return;
  const PixelRect turned = turnedArea(dst, angle);
  const PixelRect area = intersect(intersect(turned, clip), {0, 0, target.w, target.h});
  if (area.empty()) return;
  const double r = angle * M_PI / 180;
  const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  const std::uint32_t* px = s.pixels + part.y * s.w + part.x;
  // Source pixels per screen pixel, in 16.16 fixed point; a mirrored picture runs upwards.
  const float kx = 65536.0f * static_cast<float>(part.w) / dst.w;
  const float ky = 65536.0f * static_cast<float>(part.h) / dst.h * (flipped ? -1.0f : 1.0f);
  const int du = static_cast<int>(std::lround(cs * kx)),
            dv = static_cast<int>(std::lround(-sn * ky));
  const bool swapRB = target.redLow;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
  const std::uint32_t fade = tint.a + (tint.a >> 7);     // 0 to 256
  const bool plain = !tinted && !swapRB && fade == 256;  // an opaque pixel lands as it is
  // Copies, so that the stores to the target's pixels cannot be taken to change them.
  const int stride = s.w, pw = part.w, ph = part.h;
  std::uint8_t* const rows = reinterpret_cast<std::uint8_t*>(target.pixels);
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
    std::uint32_t* const out =
        reinterpret_cast<std::uint32_t*>(rows + (area.y + j) * pitch) + area.x;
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
    auto over = [&](int i, std::uint32_t p) {
      std::uint32_t a = p >> 24;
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
      const std::uint32_t p = inside(px, stride, iu, iv);
      if (plain && p >= 0xff000000u)
        out[i] = p;
      else
        over(i, p);
    }
    edge(in1, to);
  }
}

}  // namespace pw
