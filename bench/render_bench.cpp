// Window frames of the real scenes in SDL's software renderer at 1280 x 720: the engine's
// update plus drawing, from the scene's start. The frame is drawn into a picture of the
// window surface's own format, so no display (and no GL driver behind a window surface)
// takes part.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "frame/game.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/sdl/painter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SoftwareWindow {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~SoftwareWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// One scene played from its start: every iteration is one whole window frame.
void BM_WindowFrame(benchmark::State& state, const std::string& scene) {
  SoftwareWindow win;
  if (!win.renderer) {
    state.SkipWithError(("no software renderer: " + std::string(SDL_GetError())).c_str());
    return;
  }
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  pw::EngineConfig c;
  c.sceneRoot = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
  c.sceneList = pedalworks::sceneList();
  c.seed = 3;
  pw::Engine engine(c, reg);
  engine.log().setEcho(false);
  engine.loadSceneNow(scene);
  pw::ParticleField particles;
  pw::sdl::SvgRasteriser rasteriser;
  auto painter = std::make_unique<pw::sdl::Painter>(win.renderer, rasteriser);
  auto frame = [&] {
    engine.step(kFrame);
    particles.update(engine, kFrame);
    painter->draw(engine, particles.particles(), 1280, 720);
    SDL_RenderPresent(win.renderer);
  };
  for (int i = 0; i < 30; ++i) frame();  // the scene's pictures are rasterised here
  double worst = 0, total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
  }
  state.counters["mean_ms"] = total / std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["worst_ms"] = worst;
}

const bool kRegistered = [] {
  for (const char* scene :
       {"Scene1", "Scene2", "Scene3", "Scene4", "Scene5", "Scene6", "Scene7", "Scene8", "Scene9",
        "Scene10", "Scene11", "Scene12", "Scene13", "loading"})
    benchmark::RegisterBenchmark((std::string("BM_WindowFrame/") + scene).c_str(), BM_WindowFrame,
                                 std::string(scene))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
  return true;
}();

}  // namespace
