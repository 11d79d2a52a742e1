// The engine's own frame against a bare loop doing the same work. A generated scene of N
// sprites, a third each with ScaleBtnEffect, DownArrowEffect and LoopRotate (the endless
// effects every scene has), is loaded through the scene loader and stepped headless with
// its particle field, as the game loop does; the bare loop runs the same three tweens over
// a plain array with the same eases. BM_EngineVsBare times the two in turn, batch by
// batch, and prints their ratio: the engine's overhead per object, steady against a
// machine whose speed drifts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "app/game.h"
#include "platform/base/math.h"
#include "platform/engine.h"
#include "platform/motion/ease.h"
#include "platform/scene/particles.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kEffects[] = {"ScaleBtnEffect", "DownArrowEffect", "LoopRotate"};

// Writes Gen.json with n sprites on a grid, and returns its folder.
fs::path generatedScene(int n) {
  std::random_device rd;
  fs::path root = fs::temp_directory_path() / ("pw-frame-bench-" + std::to_string(rd()));
  fs::create_directories(root);
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    objects.push_back({{"name", "o" + std::to_string(i)},
                       {"position", {-5 + (i % 40) * 0.25, -3 + (i / 40 % 24) * 0.25}},
                       {"sprite", {{"collection", "common"}, {"name", "dot"}, {"order", i % 50}}},
                       {"behaviours", {{{"class", kEffects[i % 3]}}}}});
  }
  std::ofstream(root / "Gen.json") << nlohmann::json{{"scene", "Gen"}, {"objects", objects}};
  return root;
}

// The generated scene loaded and under way, with the particle field a frame updates.
class GeneratedScene {
 public:
  explicit GeneratedScene(int n)
      : root_(generatedScene(n)), registry_(pedalworks::gameBehaviours()), engine_([&] {
          pw::EngineConfig config;
          config.sceneRoot = root_;
          config.sceneList = pedalworks::sceneList();
          return std::make_unique<pw::Engine>(config, registry_);
        }()) {
    engine_->loadSceneNow("Gen");
    for (int i = 0; i < 60; ++i) frame();  // every effect under way
  }
  ~GeneratedScene() {
    engine_.reset();
    fs::remove_all(root_);
  }
  void frame() {
    engine_->step(kFrame);
    particles_.update(*engine_, kFrame);
  }

 private:
  fs::path root_;
  pw::BehaviourRegistry registry_;
  std::unique_ptr<pw::Engine> engine_;
  pw::ParticleField particles_;
};

void BM_EngineFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GeneratedScene scene(n);
  for (auto _ : state) scene.frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(60)->Arg(600)->Arg(6000)->Arg(20000)->Arg(60000);

// The same three tweens, written out: a pulse of the scale, a bob of the position and an
// endless spin, each a leg of eased time that turns or starts over at its end.
struct BareTween {
  pw::Vec3 from, to;
  float duration = 0.5f;
  float elapsed = 0;
  bool reversed = false, pingPong = true;
  pw::Ease ease = pw::Ease::linear;
  int kind = 0;  // 0 scale, 1 position, 2 rotation
};
struct BareObject {
  pw::Vec3 position, scale{1, 1, 1}, rotation;
};

class BareTweenLoop {
 public:
  explicit BareTweenLoop(int n) : objects_(static_cast<std::size_t>(n)), tweens_(objects_.size()) {
    for (int i = 0; i < n; ++i) {
      BareTween& t = tweens_[static_cast<std::size_t>(i)];
      t.kind = i % 3;
      if (t.kind == 0)
        t = {{1, 1, 1}, {1.1f, 1.1f, 1}, 0.5f, 0, false, true, pw::Ease::easeOutElastic, 0};
      if (t.kind == 1) t = {{}, {0, -0.2f, 0}, 0.5f, 0, false, true, pw::Ease::easeOutSine, 1};
      if (t.kind == 2) t = {{}, {0, 0, -1080}, 24, 0, false, false, pw::Ease::linear, 2};
    }
  }
  void frame() {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
      BareTween& t = tweens_[i];
      t.elapsed += static_cast<float>(kFrame);
      if (t.elapsed >= t.duration) {
        t.elapsed -= t.duration;
        if (t.pingPong) t.reversed = !t.reversed;
      }
      const float f = t.elapsed / t.duration;
      const pw::Vec3 v = pw::lerp(t.from, t.to, pw::applyEase(t.ease, t.reversed ? 1 - f : f));
      BareObject& o = objects_[i];
      (t.kind == 0 ? o.scale : t.kind == 1 ? o.position : o.rotation) = v;
    }
    benchmark::DoNotOptimize(objects_.data());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<BareObject> objects_;
  std::vector<BareTween> tweens_;
};

void BM_BareTweenLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BareTweenLoop bare(n);
  for (auto _ : state) bare.frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareTweenLoop)->Arg(60)->Arg(600)->Arg(6000)->Arg(20000)->Arg(60000);

// Both in turn, a batch of frames each (about 3,000 objects' worth, so that the clock's
// own cost stays out of the figure): engine_ns and bare_ns a frame, and their ratio.
void BM_EngineVsBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int n = static_cast<int>(state.range(0));
  const int batch = std::max(1, 3000 / n);
  GeneratedScene scene(n);
  BareTweenLoop bare(n);
  Clock::duration engine{}, plain{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) scene.frame();
    const auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) bare.frame();
    engine += t1 - t0;
    plain += Clock::now() - t1;
  }
  const double frames = static_cast<double>(state.iterations()) * batch;
  const auto ns = [&](Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count() / frames;
  };
  state.counters["engine_ns"] = ns(engine);
  state.counters["bare_ns"] = ns(plain);
  state.counters["ratio"] = ns(engine) / ns(plain);
  state.counters["ns_per_object"] = ns(engine) / n;
}
BENCHMARK(BM_EngineVsBare)->Arg(60)->Arg(600)->Arg(6000)->Arg(20000)->Arg(60000);

}  // namespace
