#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/painter.h"

namespace pw::sdl {

struct Screenshotter::Impl {
  int width = 0, height = 0;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SvgRasteriser rasteriser;
  std::unique_ptr<Painter> painter;
  ~Impl() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

Screenshotter::Screenshotter(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->width = width;
  impl_->height = height;
}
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
  SDL_RenderPresent(m.renderer);
  if (IMG_SavePNG(m.surface, file.c_str()) != 0)
    return "cannot write " + file + ": " + IMG_GetError();
  return {};
}

}  // namespace pw::sdl
