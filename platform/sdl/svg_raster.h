#pragma once
// SVG pictures rasterised on worker threads. A picture is cut into bands of rows that
// workers rasterise on their own, so one big backdrop keeps every core busy and a scene's
// pictures are made side by side. Only surfaces are made here; textures belong to the
// thread that draws. With a picture cache, a picture made before is read from its file
// instead, and a picture made afresh is stored there for the next run.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/worker_pool.h"
#include "platform/picture/picture_cache.h"

struct SDL_Surface;

namespace pw::sdl {

// One picture being made: exactly w x h pixels, ARGB8888.
class RasterJob {
 public:
  RasterJob(int w, int h, int bands);
  ~RasterJob();
  RasterJob(const RasterJob&) = delete;
  RasterJob& operator=(const RasterJob&) = delete;

  bool done() const;
  // The finished picture, handed over once (null when the SVG cannot be read); call when
  // done() holds.
  SDL_Surface* take();
  // Whether every pixel is fully covered, so the picture can be copied without blending.
  bool opaque() const;
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  friend class SvgRasteriser;
  // The surface, made by the first worker that needs it rather than by the caller of
  // start: a new surface is zero-filled, which for a backdrop takes milliseconds.
  SDL_Surface* surface();
  // True for the last band: then the picture is whole, and finish() makes it done.
  bool bandFinished(bool ok, bool opaque);
  void finish();
  void finishFrom(bool opaque);  // the picture came whole from the cache

  const int w_, h_;
  SDL_Surface* surface_ = nullptr;
  mutable std::mutex mutex_;
  int bandsLeft_;
  bool done_ = false;
  bool failed_ = false;
  bool opaque_ = true;
};

class SvgRasteriser {
 public:
  // workers: 0 picks one less than the machine's cores (at least one). cacheDir: where
  // pictures are kept between runs (PictureCache); empty, none are.
  explicit SvgRasteriser(unsigned workers = 0, std::filesystem::path cacheDir = {});
  SvgRasteriser(const SvgRasteriser&) = delete;
  SvgRasteriser& operator=(const SvgRasteriser&) = delete;

  // Starts making the picture of `svg` at w x h. Urgent pictures (this frame needs them) go
  // ahead of the ones wanted later (the next scene's).
  std::shared_ptr<RasterJob> start(std::shared_ptr<const std::string> svg, int w, int h,
                                   bool urgent);
  // Waits until the job is done, rasterising queued bands on this thread meanwhile; once
  // stopped, returns at once (an unfinished job gives no picture).
  void wait(const RasterJob& job);
  // Jobs started before their user exists (the first frame, while the window opens),
  // left under a key for it to claim.
  void handOver(const std::string& key, std::shared_ptr<RasterJob> job);
  bool handedOver(const std::string& key);
  std::shared_ptr<RasterJob> claim(const std::string& key);
  // For a process about to end: no picture not begun is made, and the workers end after the
  // band in hand, not waited for.
  void stop() { pool_.stop(); }
  // Frees a surface that was taken from a job, on a worker: unmapping a picture's pages
  // costs the thread that does it about a millisecond for a backdrop.
  void release(SDL_Surface* surface);
  // Pictures read from the cache so far.
  std::size_t fromCache() const { return fromCache_; }

 private:
  using Task = WorkerPool::Task;
  // The tasks that rasterise the job's bands; the last one to finish stores the picture
  // under `key` when there is a cache.
  std::vector<Task> bandTasks(const std::shared_ptr<RasterJob>& job,
                              const std::shared_ptr<const std::string>& svg,
                              const PictureCache::Key& key);

  PictureCache cache_;
  std::atomic<std::size_t> fromCache_{0};
  std::mutex mutex_;  // for handedOver_
  std::map<std::string, std::shared_ptr<RasterJob>> handedOver_;
  WorkerPool pool_;  // last: its workers end before what their tasks use goes
};

// What makes the pixels, for the cache's keys: the SVG library's version and the bands.
std::string rasteriserMake();

// The key a handed-over picture of a file at w x h goes by.
std::string pictureKey(const std::string& path, int w, int h);

// Rasterises rows [y0, y0 + rows) of the picture of `svg` at w x h into `dst` (ARGB8888,
// `pitch` bytes a row); false when the SVG cannot be read. Sets `opaque` to whether every
// pixel of the band has full alpha.
bool rasteriseBand(const std::string& svg, int w, int h, int y0, int rows, void* dst, int pitch,
                   bool& opaque);

}  // namespace pw::sdl
