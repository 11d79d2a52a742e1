/*
 * Picks the renderer by ruling out accelerated drawing step by step. A forced name is settled
 * first; then the video driver and the presence of a graphics device are checked, which cost no
 * renderer. Only after that is an accelerated renderer created and its OpenGL context asked what
 * it draws with, and a CPU rasteriser there leads back to the software renderer. Each outcome
 * carries the reason for it.
 */
#include "platform/sdl/renderer_choice.h"

#include <string_view>
#include <utility>

#include "platform/services/graphics_device.h"

namespace pw::sdl {
namespace {

// What the renderer's OpenGL context says it draws with; empty for other renderers.
std::string glRendererOf(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  // Matching the prefix takes in "opengles2" as well as "opengl".
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
      std::string_view(info.name).rfind("opengl", 0) != 0)
    return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

RendererChoice software(SDL_Window* window, std::string why) {
  // The window surface is then shown as it is, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  RendererChoice c;
  c.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  c.name = "software";
  c.why = std::move(why);
  return c;
}

// SDL_CreateRenderer reads an index of -1 as "the first that fits", so the caller must test for it
// before passing the result on.
int driverIndex(const std::string& name) {
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name) return i;
  }
  return -1;
}

}  // namespace

RendererChoice chooseRenderer(SDL_Window* window, const std::string& forced) {
  const char* video = SDL_GetCurrentVideoDriver();
  // Handled before the driver lookup so that a forced software renderer gets the framebuffer hint
  // too.
  if (forced == "software") return software(window, "asked for");
  if (!forced.empty()) {
    RendererChoice c;
    const int index = driverIndex(forced);
    if (index < 0) {
      c.why = "no render driver \"" + forced + "\"";
      return c;
    }
    // A forced driver has no fallback: if SDL cannot create it, the renderer stays null.
    c.renderer.reset(SDL_CreateRenderer(window, index, SDL_RENDERER_PRESENTVSYNC));
    c.name = forced;
    c.why = "asked for";
    return c;
  }
  // Without a display nothing is ever shown: a GPU's renderer would only start slowly.
  if (video && std::string_view(video) == "offscreen") return software(window, "no display");
  const bool desktop =
      video && (std::string_view(video) == "x11" || std::string_view(video) == "wayland");
  if (desktop && !gpuDevicePresent()) return software(window, "no graphics device");
  RendererChoice c;
  c.renderer.reset(
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!c.renderer) return software(window, "no accelerated renderer");
  const std::string gl = glRendererOf(c.renderer.get());
  if (rastersOnTheCpu(gl)) {
    // The renderer goes before the library its context came from, and before a second one is made
    // for the same window. The name in gl is a copy, so it outlives both.
    c.renderer.reset();
    SDL_GL_UnloadLibrary();  // the rasteriser's code would stay in memory unused
    return software(window, "OpenGL rasterises on the CPU (" + gl + ")");
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(c.renderer.get(), &info);
  c.name = info.name ? info.name : "";
  c.why = gl.empty() ? "accelerated" : "accelerated (" + gl + ")";
  return c;
}

}  // namespace pw::sdl
