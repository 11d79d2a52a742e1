// Headless engine costs: whole frames of a busy scene, the tween service at scale, and
// find-by-name against the number of objects.
#include <benchmark/benchmark.h>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/picture/scene_pictures.h"

namespace {

// stem + number, appended rather than concatenated (GCC 12 warns falsely on the latter).
std::string numbered(const char* stem, int i) {
  std::string name = stem;
  name += std::to_string(i);
  return name;
}

std::unique_ptr<pw::Engine> emptyEngine(const pw::BehaviourRegistry& reg) {
  pw::EngineConfig c;
  c.sceneRoot = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
  c.sceneList = pedalworks::sceneList();
  return std::make_unique<pw::Engine>(c, reg);
}

void endlessTween(pw::Engine& e, pw::SceneObject& o, int i) {
  e.tweens().start(pw::TweenRequest::move(o.id())
                       .x(static_cast<float>(i % 7))
                       .time(0.5f + 0.01f * (i % 13))
                       .ease(static_cast<pw::Ease>(i % 32))
                       .loop(pw::Loop::pingPong));
}

// 120 objects with sprites, 60 of them tweening without end.
void BM_FrameOfBusyScene(benchmark::State& state) {
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  auto e = emptyEngine(reg);
  for (int i = 0; i < 120; ++i) {
    pw::SceneObject& o = e->create(numbered("obj", i));
    o.sprite.emplace();
    o.sprite->collection = "common";
    o.sprite->name = "dot";
    if (i % 2 == 0) endlessTween(*e, o, i);
  }
  for (auto _ : state) e->step(1.0 / 60);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOfBusyScene);

void BM_TweenServiceAdvance(benchmark::State& state) {
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  auto e = emptyEngine(reg);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) endlessTween(*e, e->create(numbered("t", i)), i);
  e->tweens().advance(1.0 / 60);  // all begin
  for (auto _ : state) e->tweens().advance(1.0 / 60);
  state.SetComplexityN(n);
}
BENCHMARK(BM_TweenServiceAdvance)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

void BM_FindByName(benchmark::State& state) {
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  auto e = emptyEngine(reg);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e->create(numbered("object", i));
  const std::string probe = numbered("object", n / 2);
  for (auto _ : state) benchmark::DoNotOptimize(e->find(probe));
  state.SetComplexityN(n);
}
BENCHMARK(BM_FindByName)->RangeMultiplier(10)->Range(10, 100000)->Complexity();

// What the loading screen asks for ahead of the busiest scene: its objects made, no
// behaviours, in an engine of their own.
void BM_ScenePictures(benchmark::State& state) {
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  auto e = emptyEngine(reg);
  for (auto _ : state) benchmark::DoNotOptimize(pw::scenePictures(*e, "Scene12", 125));
}
BENCHMARK(BM_ScenePictures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
