#include "platform/sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace pw::sdl {
namespace {

// Bands of about this many pixels: a band costs a parse of the file, so not too thin.
constexpr int kBandPixels = 96 * 1024;
constexpr int kMostBands = 16;
// Workers that make the next scene's pictures at the same time, each holding a band, the
// parsed file and often a picture of its own while it works: two keep up with a loading
// screen, with every picture of the coming scene made before it opens.
constexpr unsigned kLaterAtOnce = 2;

struct ViewBox {
  double x = 0, y = 0, w = 0, h = 0;
};

// The root element's attribute NAME="..." (preceded by white space), as [begin, end) of
// the whole attribute inside `svg`.
std::optional<std::pair<std::size_t, std::size_t>> rootAttribute(const std::string& svg,
                                                                 std::size_t tagBegin,
                                                                 std::size_t tagEnd,
                                                                 const char* name) {
  const std::string needle = std::string(name) + "=\"";
  for (std::size_t at = svg.find(needle, tagBegin); at != std::string::npos && at < tagEnd;
       at = svg.find(needle, at + 1)) {
    const char before = svg[at - 1];
    if (before != ' ' && before != '\n' && before != '\t' && before != '\r') continue;
    const std::size_t close = svg.find('"', at + needle.size());
    if (close == std::string::npos || close > tagEnd) return std::nullopt;
    return std::make_pair(at - 1, close + 1);
  }
  return std::nullopt;
}

// The same picture showing only rows [y0, y0 + rows) of its raster stretched to w x h: the
// root's viewBox narrowed to the band and its size set to the band's pixels, unevenly
// scaled where the picture's shape differs from w x h (a sprite's picture always fills its
// rectangle). Empty when the root has no viewBox.
std::string bandOf(const std::string& svg, int w, int h, int y0, int rows) {
  const std::size_t tag = svg.find("<svg");
  const std::size_t tagEnd = tag == std::string::npos ? tag : svg.find('>', tag);
  if (tagEnd == std::string::npos) return {};
  const auto vb = rootAttribute(svg, tag, tagEnd, "viewBox");
  if (!vb) return {};
  ViewBox box;
  const std::string value = svg.substr(vb->first, vb->second - vb->first);
  const char* p = std::strchr(value.c_str(), '"') + 1;
  char* end = nullptr;
  double* parts[] = {&box.x, &box.y, &box.w, &box.h};
  for (double* v : parts) {
    while (*p == ' ' || *p == ',') ++p;
    *v = std::strtod(p, &end);
    if (end == p) return {};
    p = end;
  }
  if (box.w <= 0 || box.h <= 0) return {};
  const double scale = h / box.h;
  std::string out = svg;
  // Cut the root's size, fit and viewBox, last first so that the earlier places stay valid.
  std::vector<std::pair<std::size_t, std::size_t>> cuts{*vb};
  for (const char* name : {"width", "height", "preserveAspectRatio"})
    if (auto a = rootAttribute(svg, tag, tagEnd, name)) cuts.push_back(*a);
  std::sort(cuts.begin(), cuts.end());
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
    out.erase(it->first, it->second - it->first);
  char attrs[240];
  std::snprintf(attrs, sizeof attrs,
                " viewBox=\"%.9g %.9g %.9g %.9g\" width=\"%d\" height=\"%d\""
                " preserveAspectRatio=\"none\"",
                box.x, box.y + y0 / scale, box.w, rows / scale, w, rows);
  out.insert(tag + 4, attrs);
  return out;
}

SDL_Surface* rasterise(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

}  // namespace

bool rasteriseBand(const std::string& svg, int w, int h, int y0, int rows, void* dst, int pitch,
                   bool& opaque) {
  opaque = false;
  const std::string band = bandOf(svg, w, h, y0, rows);
  int skip = 0;  // rows of the raster above the band
  SDL_Surface* s = nullptr;
  if (!band.empty()) {
    s = rasterise(band, w, rows);
  } else {  // no viewBox to narrow: the whole picture, of which this band is a part
    s = rasterise(svg, w, h);
    skip = y0;
  }
  if (!s) return false;
  // SDL_image rounds the raster up; the picture is exactly w x h.
  const int cw = std::min(w, s->w), ch = std::max(0, std::min(rows, s->h - skip));
  bool full = cw == w && ch == rows;
  if (ch > 0 && SDL_LockSurface(s) == 0) {
    const auto* src = static_cast<const Uint8*>(s->pixels) + skip * s->pitch;
    for (int y = 0; y < ch && full; ++y)
      for (int x = 0; x < cw; ++x)
        if (src[y * s->pitch + x * 4 + 3] != 255) {  // RGBA32 keeps alpha in its fourth byte
          full = false;
          break;
        }
    SDL_ConvertPixels(cw, ch, s->format->format, src, s->pitch, SDL_PIXELFORMAT_ARGB8888, dst,
                      pitch);
    SDL_UnlockSurface(s);
  }
  SDL_FreeSurface(s);
  opaque = full;
  return true;
}

RasterJob::RasterJob(int w, int h, int bands) : w_(w), h_(h), bandsLeft_(bands) {}

RasterJob::~RasterJob() {
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* RasterJob::surface() {
  std::lock_guard lock(mutex_);
  if (!surface_ && !failed_)
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
  return surface_;
}

bool RasterJob::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

SDL_Surface* RasterJob::take() {
  std::lock_guard lock(mutex_);
  if (!done_) return nullptr;
  SDL_Surface* s = failed_ ? nullptr : surface_;
  if (s) surface_ = nullptr;
  return s;
}

bool RasterJob::opaque() const {
  std::lock_guard lock(mutex_);
  return opaque_ && !failed_;
}

bool RasterJob::bandFinished(bool ok, bool opaque) {
  std::lock_guard lock(mutex_);
  failed_ = failed_ || !ok;
  opaque_ = opaque_ && opaque;
  return --bandsLeft_ == 0;
}

void RasterJob::finish() {
  std::lock_guard lock(mutex_);
  done_ = true;
}

void RasterJob::finishFrom(bool opaque) {
  std::lock_guard lock(mutex_);
  opaque_ = opaque;
  bandsLeft_ = 0;
  done_ = true;
}

std::string rasteriserMake() {
  const SDL_version* v = IMG_Linked_Version();
  return "SDL_image " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
         std::to_string(v->patch) + ", bands of " + std::to_string(kBandPixels) + " pixels, " +
         std::to_string(kMostBands) + " at most, ARGB8888";
}

SvgRasteriser::SvgRasteriser(unsigned workers, std::filesystem::path cacheDir)
    : cache_(std::move(cacheDir)), pool_(workers, kLaterAtOnce) {}

std::vector<SvgRasteriser::Task> SvgRasteriser::bandTasks(
    const std::shared_ptr<RasterJob>& job, const std::shared_ptr<const std::string>& svg,
    const PictureCache::Key& key) {
  std::vector<Task> tasks;
  const int bands = job->bandsLeft_;
  const int h = job->h_;
  for (int b = 0; b < bands; ++b) {
    const int y0 = h * b / bands, y1 = h * (b + 1) / bands;
    tasks.push_back([this, job, svg, key, y0, y1] {
      SDL_Surface* s = job->surface();
      bool opaque = false;
      const bool ok =
          s && rasteriseBand(*svg, job->w_, job->h_, y0, y1 - y0,
                             static_cast<Uint8*>(s->pixels) + y0 * s->pitch, s->pitch, opaque);
      if (job->bandFinished(ok, opaque)) {
        // The last band: the others are done with the picture, which nobody takes before
        // finish().
        if (cache_.enabled() && !job->failed_)
          cache_.write(key, s->pixels, static_cast<std::size_t>(s->pitch), job->opaque_);
        job->finish();
      }
      pool_.settle();
    });
  }
  return tasks;
}

std::shared_ptr<RasterJob> SvgRasteriser::start(std::shared_ptr<const std::string> svg, int w,
                                                int h, bool urgent) {
  w = std::max(1, w), h = std::max(1, h);
  const int bands = std::clamp(static_cast<int>(static_cast<long long>(w) * h / kBandPixels), 1,
                               std::min(kMostBands, std::max(1, h / 8)));
  auto job = std::make_shared<RasterJob>(w, h, bands);
  std::vector<Task> tasks;
  if (!cache_.enabled()) {
    tasks = bandTasks(job, svg, {});
  } else {
    // First a look in the cache; only when the picture is not there are its bands queued,
    // at the head of the queue, so that it is still made before what was asked for later.
    tasks.push_back([this, job, svg, urgent] {
      const PictureCache::Key key = PictureCache::keyOf(*svg, rasteriserMake(), job->w_, job->h_);
      SDL_Surface* s = job->surface();
      bool opaque = false;
      if (s && cache_.read(key, s->pixels, static_cast<std::size_t>(s->pitch), opaque)) {
        ++fromCache_;
        job->finishFrom(opaque);
        pool_.settle();
        return;
      }
      if (s) std::memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * s->h);
      pool_.post(bandTasks(job, svg, key), urgent, true);
      pool_.settle();  // a caller waiting for the picture helps with its bands
    });
  }
  pool_.post(std::move(tasks), urgent);
  return job;
}

void SvgRasteriser::release(SDL_Surface* surface) {
  // Freed where the task goes: on the worker that runs it, or by whoever drops it unrun.
  if (surface)
    pool_.postForWorkers([s = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface)] {});
}

std::string pictureKey(const std::string& path, int w, int h) {
  return path + "@" + std::to_string(w) + "x" + std::to_string(h);
}

void SvgRasteriser::handOver(const std::string& key, std::shared_ptr<RasterJob> job) {
  std::lock_guard lock(mutex_);
  handedOver_[key] = std::move(job);
}

bool SvgRasteriser::handedOver(const std::string& key) {
  std::lock_guard lock(mutex_);
  return handedOver_.count(key) > 0;
}

std::shared_ptr<RasterJob> SvgRasteriser::claim(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = handedOver_.find(key);
  if (it == handedOver_.end()) return nullptr;
  auto job = std::move(it->second);
  handedOver_.erase(it);
  return job;
}

void SvgRasteriser::wait(const RasterJob& job) {
  pool_.waitUntil([&] { return job.done(); });
}

}  // namespace pw::sdl
