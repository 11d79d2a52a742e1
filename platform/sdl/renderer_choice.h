#pragma once
// Which SDL renderer draws the window. The cheapest on the machine at hand wins: a GPU's
// renderer where there is one, else SDL's software renderer with the window surface
// written straight to the display, since OpenGL on a software rasteriser (llvmpipe and
// the like) costs several times the CPU for the same picture.
#include <SDL.h>

#include <memory>
#include <string>

namespace pw::sdl {

using RendererPtr = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

struct RendererChoice {
  RendererPtr renderer{nullptr, SDL_DestroyRenderer};
  std::string name;  // SDL's name of the renderer in use
  std::string why;   // one line on how it was chosen
};

// `forced` names an SDL render driver ("software", "opengl", "opengles2", ...); empty
// chooses by the rule above.
RendererChoice chooseRenderer(SDL_Window* window, const std::string& forced);

}  // namespace pw::sdl
