/*
 * Draws a frame into a surface in memory and writes it out as a PNG. The surface, renderer and
 * painter are made on the first write and kept for later ones. Each write then draws, presents,
 * encodes into a string and hands that to the file writer, stopping at the first step that fails
 * with a text saying why.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/sdl/painter.h"
#include "platform/services/file_write.h"

namespace pw::sdl {
namespace {

// An SDL stream that writes into a string, so the PNG is made whole in memory first and
// its file is written whole or not at all.
struct BytesOut {
  std::string bytes;
  std::size_t at = 0;

  static BytesOut& of(SDL_RWops* rw) { return *static_cast<BytesOut*>(rw->hidden.unknown.data1); }
  static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).bytes.size()); }
  // A position before the start is refused and leaves the old one in place; one past the end is
  // accepted, and the next write fills the gap.
  static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
    BytesOut& b = of(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                : static_cast<Sint64>(b.bytes.size());
    if (base + offset < 0) return -1;
    b.at = static_cast<std::size_t>(base + offset);
    return base + offset;
  }
  static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    BytesOut& b = of(rw);
    const std::size_t len = size * n;
    // Only ever grows, so going back to overwrite keeps what follows. With 10 bytes held, writing
    // 2 at position 14 gives 16, the skipped 4 being zero.
    if (b.bytes.size() < b.at + len) b.bytes.resize(b.at + len);
    std::memcpy(b.bytes.data() + b.at, data, len);
    b.at += len;
    return n;
  }
  // Nothing to release: the string belongs to pngBytes, which also frees the stream itself.
  static int close(SDL_RWops*) { return 0; }
};

// The surface as PNG bytes, or nothing (IMG_GetError says why).
std::optional<std::string> pngBytes(SDL_Surface* surface) {
  BytesOut out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return std::nullopt;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = BytesOut::size;
  rw->seek = BytesOut::seek;
  rw->read = BytesOut::read;
  rw->write = BytesOut::write;
  rw->close = BytesOut::close;
  // The 0 tells SDL_image not to close the stream, which is freed below whether or not saving
  // worked.
  const bool saved = IMG_SavePNG_RW(surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  if (!saved) return std::nullopt;
  return std::move(out.bytes);
}

}  // namespace

struct Screenshotter::Impl {
  explicit Impl(std::filesystem::path cacheDir) : rasteriser(0, std::move(cacheDir)) {}
  int width = 0, height = 0;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SvgRasteriser rasteriser;
  std::unique_ptr<Painter> painter;
  // The order matters: the painter draws with the renderer and uses the rasteriser, so it goes
  // first, and the renderer goes before the surface it draws into. The rasteriser, a member, is
  // destroyed after this body.
  ~Impl() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

Screenshotter::Screenshotter(int width, int height, std::filesystem::path cacheDir)
    : impl_(std::make_unique<Impl>(std::move(cacheDir))) {
  impl_->width = width;
  impl_->height = height;
}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
Screenshotter::~Screenshotter() = default;

std::string Screenshotter::write(const Engine& engine, const std::vector<Particle>& particles,
                                 const std::string& file) {
  Impl& m = *impl_;
  if (!m.renderer) {
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, m.width, m.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m.surface) return std::string("cannot make a picture: ") + SDL_GetError();
    m.renderer = SDL_CreateSoftwareRenderer(m.surface);
    if (!m.renderer) return std::string("cannot draw a picture: ") + SDL_GetError();
    m.painter = std::make_unique<Painter>(m.renderer, m.rasteriser, m.surface);
  }
  m.painter->draw(engine, particles, m.width, m.height);
  // SDL may queue drawing commands; presenting carries them out, so the surface holds the finished
  // frame before it is encoded.
  SDL_RenderPresent(m.renderer);
  const std::optional<std::string> png = pngBytes(m.surface);
  if (!png) return "cannot make the PNG for " + file + ": " + IMG_GetError();
  if (std::string why = writeOutputFile(file, *png); !why.empty())
    return "cannot write " + file + ": " + why;
  return {};
}

}  // namespace pw::sdl
