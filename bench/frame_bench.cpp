// The engine's own frame against a bare loop doing the same work. A generated scene of N
// sprites, a third each with ScaleBtnEffect, DownArrowEffect and LoopRotate (the endless
// effects every scene has), is loaded through the scene loader and stepped headless; the
// bare loop runs the same three tweens over a plain array with the same eases. The ratio
// of the two is the engine's overhead per object.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "app/game.h"
#include "platform/base/math.h"
#include "platform/engine.h"
#include "platform/motion/ease.h"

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

void BM_EngineFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path root = generatedScene(n);
  const pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  pw::EngineConfig config;
  config.sceneRoot = root;
  config.sceneList = pedalworks::sceneList();
  {
    pw::Engine engine(config, registry);
    engine.loadSceneNow("Gen");
    for (int i = 0; i < 60; ++i) engine.step(kFrame);  // every effect under way
    for (auto _ : state) engine.step(kFrame);
  }
  fs::remove_all(root);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(60)->Arg(600)->Arg(6000);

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

void BM_BareTweenLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<BareObject> objects(static_cast<std::size_t>(n));
  std::vector<BareTween> tweens(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    BareTween& t = tweens[static_cast<std::size_t>(i)];
    t.kind = i % 3;
    if (t.kind == 0)
      t = {{1, 1, 1}, {1.1f, 1.1f, 1}, 0.5f, 0, false, true, pw::Ease::easeOutElastic, 0};
    if (t.kind == 1) t = {{}, {0, -0.2f, 0}, 0.5f, 0, false, true, pw::Ease::easeOutSine, 1};
    if (t.kind == 2) t = {{}, {0, 0, -1080}, 24, 0, false, false, pw::Ease::linear, 2};
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      BareTween& t = tweens[i];
      t.elapsed += static_cast<float>(kFrame);
      if (t.elapsed >= t.duration) {
        t.elapsed -= t.duration;
        if (t.pingPong) t.reversed = !t.reversed;
      }
      const float f = t.elapsed / t.duration;
      const pw::Vec3 v = pw::lerp(t.from, t.to, pw::applyEase(t.ease, t.reversed ? 1 - f : f));
      BareObject& o = objects[i];
      (t.kind == 0 ? o.scale : t.kind == 1 ? o.position : o.rotation) = v;
    }
    benchmark::DoNotOptimize(objects.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareTweenLoop)->Arg(60)->Arg(600)->Arg(6000);

}  // namespace
