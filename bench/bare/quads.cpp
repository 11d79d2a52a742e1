// The yardstick of a frame's cost: a bare SDL program that draws 60 textured quads, drifting, over
// a cleared window of the game's size, 60 frames a second, for SECONDS seconds, with the same
// renderer; scripts/bench-window sets the game's scenes against it.
//   pw_bare_quads [SECONDS] [RENDERER]     # default: 8 s, software
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 8;
  const char* rendererName = argc > 2 ? argv[2] : "software";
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
  // One 128 x 128 picture with soft edges, as a sprite has.
  constexpr int n = 128;
  std::vector<Uint32> pixels(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x - n / 2 + 0.5, y - n / 2 + 0.5) / (n / 2);
      const auto a = static_cast<Uint32>(255 * std::clamp(1.5 - d * 1.5, 0.0, 1.0));
      pixels[y * n + x] = a << 24 | 0xd08030u;
    }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), n * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const Uint64 tick = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  for (long frame = 0;; ++frame) {
    const double t = static_cast<double>(SDL_GetPerformanceCounter() - start) / tick;
    if (t >= seconds) break;
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) return 0;
    SDL_SetRenderDrawColor(renderer, 40, 44, 72, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 60; ++i) {
      const SDL_Rect at{static_cast<int>(100 + (i % 10) * 110 + 20 * std::sin(t + i)),
                        static_cast<int>(60 + (i / 10) * 100 + 20 * std::cos(t + i)), n, n};
      SDL_RenderCopy(renderer, texture, nullptr, &at);
    }
    SDL_RenderPresent(renderer);
    // 60 a second, on a grid of deadlines as the game keeps.
    const double next = (frame + 1) / 60.0;
    const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / tick;
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000));
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
