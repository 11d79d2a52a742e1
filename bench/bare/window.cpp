// The yardstick of start-up: a bare SDL program that opens a window of the game's size with
// the same renderer, shows one cleared frame and quits, and prints when the frame showed as
// the game does (PEDALWORKS_REPORT_FIRST_FRAME), for scripts/measure-startup.
//   pw_bare_window [RENDERER]     # default: software
#include <SDL.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  const char* rendererName = argc > 1 ? argv[1] : "software";
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName);
  // The software renderer's window shown as it is, not through an OpenGL texture, as the
  // game shows it.
  if (SDL_strcmp(rendererName, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 40, 44, 72, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::fprintf(stderr, "first frame at %lld ns\n", static_cast<long long>(ns.count()));
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
