// Window frames of the real scenes in SDL's software renderer at 1280 x 720 (and a few at
// other window shapes): the engine's update plus drawing, from the scene's start. The frame is
// drawn into a picture of the window surface's own format, so no display (and no GL driver behind a
// window surface) takes part.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "app/game.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/headless_front_end.h"
#include "platform/scene/particles.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/big_blocks.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sound/sound_bank.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SoftwareWindow {
  explicit SoftwareWindow(int w = 1280, int h = 720)
      : width(w),
        height(h),
        surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  int width, height;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  ~SoftwareWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// One scene played from its start, `warmup` frames on: every iteration is one whole window
// frame.
void BM_WindowFrame(benchmark::State& state, const std::string& scene, int w, int h, int warmup) {
  SoftwareWindow win(w, h);
  if (!win.renderer) {
    state.SkipWithError(("no software renderer: " + std::string(SDL_GetError())).c_str());
    return;
  }
  GameManager::Instance().startAfresh();  // each repetition opens the menu as a process does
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
  auto painter = std::make_unique<pw::sdl::Painter>(win.renderer, rasteriser, win.surface);
  auto frame = [&] {
    engine.step(kFrame);
    particles.update(engine, kFrame);
    painter->draw(engine, particles.particles(), win.width, win.height);
    SDL_RenderPresent(win.renderer);
  };
  for (int i = 0; i < warmup; ++i) frame();  // the scene's pictures are rasterised here
  double worst = 0, total = 0, redrawn = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    redrawn += static_cast<double>(painter->redrawnArea()) / (w * h);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
  }
  state.counters["mean_ms"] = total / std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["worst_ms"] = worst;
  state.counters["redrawn"] =
      redrawn / std::max<double>(1, static_cast<double>(state.iterations()));
}

// The loading screen opening a station, as the window plays it (with the next scene's
// pictures made in the background when state.range(0) is 1): the slowest frame of the
// change against the loading screen's usual frame.
void BM_SceneChange(benchmark::State& state, const std::string& scene) {
  SoftwareWindow win;
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  pw::EngineConfig c;
  c.sceneRoot = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
  c.sceneList = pedalworks::sceneList();
  pw::Engine engine(c, reg);
  engine.log().setEcho(false);
  pw::ParticleField particles;
  double hitch = 0, usual = 0;
  for (auto _ : state) {
    pw::sdl::SvgRasteriser rasteriser;
    pw::sdl::Painter painter(win.renderer, rasteriser, win.surface);
    bool prefetched = false;
    LoadingScene::SceneName = scene;
    engine.loadSceneNow("loading");
    std::vector<double> loadingFrames;
    double worst = 0;
    for (int after = -1; after < 30;) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.step(kFrame);
      particles.update(engine, kFrame);
      painter.draw(engine, particles.particles(), 1280, 720);
      if (state.range(0) && !prefetched && !engine.comingScene().empty()) {
        painter.prefetchScene(engine, engine.comingScene());
        prefetched = true;
      }
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (after < 0 && engine.sceneName() == scene) after = 0;
      if (after >= 0) {
        worst = std::max(worst, ms), ++after;
      } else if (loadingFrames.size() < 1000) {
        loadingFrames.push_back(ms);
      }
    }
    std::sort(loadingFrames.begin() + std::min<std::size_t>(10, loadingFrames.size()),
              loadingFrames.end());
    usual = loadingFrames.empty() ? 0 : loadingFrames[(10 + loadingFrames.size()) / 2];
    hitch = std::max(hitch, worst - usual);
  }
  state.counters["hitch_ms"] = hitch;
  state.counters["loading_frame_ms"] = usual;
}

// A whole played session in a real window, from a fresh install through every station
// and the finale back to the menu: the walk the tests play, driven through the control
// protocol, each frame drawn and shown with the renderer named by PW_RENDERER (the
// automatic pick when unset) and the sound mixed. Frames run back to back. For
// scripts/bench-window, which measures the process's peak memory; it needs a display.
class SessionWindow final : public pw::HeadlessFrontEnd {
 public:
  SessionWindow(SDL_Renderer* renderer, pw::sdl::SvgRasteriser& rasteriser,
                std::shared_ptr<const pw::SoundBank> sounds)
      : renderer_(renderer), painter_(renderer, rasteriser) {
    audio_.open(std::move(sounds));
  }
  void draw(const pw::Engine& engine, const std::vector<pw::Particle>& particles) override {
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const auto start = std::chrono::steady_clock::now();
    painter_.draw(engine, particles, w, h);
    painter_.show();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The frame a scene opens on, and the longest of the two seconds after it: where a scene
    // change would show as a stall (the game's start is measure-startup's).
    if (engine.sceneName() != scene_) {
      if (!scene_.empty()) openingMs = std::max(openingMs, ms);
      scene_ = engine.sceneName(), sinceOpen_ = 0;
    } else if (++sinceOpen_ <= 120) {
      afterOpeningMs = std::max(afterOpeningMs, ms);
    }
    ++frames;
  }
  void prepareScene(const pw::Engine& engine, const std::string& scene) override {
    painter_.prefetchScene(engine, scene);
  }
  void playAudio(pw::Engine& engine) override { audio_.sync(engine); }
  long frames = 0;
  double openingMs = 0, afterOpeningMs = 0;

 private:
  std::string scene_;
  int sinceOpen_ = 0;
  SDL_Renderer* renderer_;
  pw::sdl::Painter painter_;
  pw::sdl::AudioOut audio_;
};

void BM_WindowSession(benchmark::State& state) {
  pw::sdl::returnBigBlocksWhenFreed();  // as the game's window does
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(("no window: " + std::string(SDL_GetError())).c_str());
    return;
  }
  SDL_Window* window =
      SDL_CreateWindow("Pedalworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                       SDL_WINDOW_ALLOW_HIGHDPI);
  const char* forced = std::getenv("PW_RENDERER");
  pw::sdl::RendererChoice choice =
      window ? pw::sdl::chooseRenderer(window, forced ? forced : "") : pw::sdl::RendererChoice{};
  if (!choice.renderer) {
    state.SkipWithError(("no renderer: " + choice.why).c_str());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pw-session-" + std::to_string(getpid()));
  const std::filesystem::path scripts = std::filesystem::path(PW_SOURCE_DIR) / "tests/scripts";
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
    pw::EngineConfig c;
    c.sceneRoot = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
    c.sceneList = pedalworks::sceneList();
    c.dataDir = data;
    c.seed = 3;
    pw::Engine engine(c, reg);
    engine.log().setEcho(false);
    engine.device().online = false;
    engine.loadSceneNow("Scene1");
    pw::ParticleField particles;
    pw::sdl::SvgRasteriser rasteriser;
    SessionWindow frontEnd(choice.renderer.get(), rasteriser, engine.sounds());
    pw::GameLoop loop(engine, particles, frontEnd);
    pw::ControlSession session(engine, [&] { loop.frame(); });
    for (const char* file :
         {"walk_menu.txt", "scene2.txt", "scene3.txt", "scene4.txt", "scene5.txt", "scene6.txt",
          "scene7.txt", "scene8.txt", "scene9.txt", "scene10.txt", "scene11.txt", "scene12.txt",
          "scene13.txt", "walk_home.txt"}) {
      std::ifstream in(scripts / file);
      for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line[0] != '@') session.handle(line);
    }
    state.counters["frames"] = static_cast<double>(frontEnd.frames);
    state.counters["opening_ms"] = frontEnd.openingMs;
    state.counters["after_opening_ms"] = frontEnd.afterOpeningMs;
    state.counters["last_scene"] = engine.sceneIndex();
  }
  std::filesystem::remove_all(data);
  choice.renderer.reset();
  SDL_DestroyWindow(window);
}
BENCHMARK(BM_WindowSession)->Unit(benchmark::kSecond)->Iterations(1);

// A title of the menu's size swinging: turned anew every frame and blended over the window.
// The picture is a band of lettering-like stripes with clear corners.
void BM_TurnedTitle(benchmark::State& state) {
  SoftwareWindow win;
  constexpr int w = 540, h = 320;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
      const bool inside = dx * dx + dy * dy < 1, letter = (x / 9 + y / 13) % 3 == 0;
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = !inside  ? 0
                                                              : letter ? 0xffe04020u
                                                                       : 0xfff8f8f0u;
    }
  SDL_Texture* title = SDL_CreateTextureFromSurface(win.renderer, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(title, SDL_BLENDMODE_BLEND);
  pw::sdl::Canvas canvas(win.renderer, win.surface);
  int frame = 0;
  for (auto _ : state) {
    canvas.begin(win.width, win.height);
    canvas.clear({40, 44, 72, 255});
    const double angle = 8 * std::sin(++frame * 0.05);
    canvas.copy(title, 1, {0, 0, w, h}, {100.25f, 150.5f, w, h}, angle, false);
    canvas.end();
  }
  SDL_DestroyTexture(title);
}
BENCHMARK(BM_TurnedTitle)->Unit(benchmark::kMicrosecond);

const bool kRegistered = [] {
  for (const char* scene : {"Scene2", "Scene4", "Scene10"})
    benchmark::RegisterBenchmark((std::string("BM_SceneChange/") + scene).c_str(), BM_SceneChange,
                                 std::string(scene))
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
  for (const char* scene :
       {"Scene1", "Scene2", "Scene3", "Scene4", "Scene5", "Scene6", "Scene7", "Scene8", "Scene9",
        "Scene10", "Scene11", "Scene12", "Scene13", "loading"})
    benchmark::RegisterBenchmark((std::string("BM_WindowFrame/") + scene).c_str(), BM_WindowFrame,
                                 std::string(scene), 1280, 720, 30)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
  // The menu at idle, once its opening has played: nothing moves but its endless effects.
  benchmark::RegisterBenchmark("BM_WindowFrame/Scene1/idle", BM_WindowFrame, std::string("Scene1"),
                               1280, 720, 300)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(300);
  for (const char* scene : {"Scene2", "Scene8"})
    for (auto [w, h] : {std::pair{1024, 768}, {2560, 1080}, {720, 1280}})
      benchmark::RegisterBenchmark(("BM_WindowFrame/" + std::string(scene) + "/" +
                                    std::to_string(w) + "x" + std::to_string(h))
                                       .c_str(),
                                   BM_WindowFrame, std::string(scene), w, h, 30)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(300);
  return true;
}();

}  // namespace
