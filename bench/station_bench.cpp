// A whole assembly station played by its script, headless, as the tests play it: the
// "game_s_per_s" counter says how many seconds of play one second of the machine runs
// (real time is 1).
#include <benchmark/benchmark.h>

#include <fstream>

#include "app/game.h"
#include "platform/control.h"
#include "platform/engine.h"

namespace {

std::vector<std::string> scriptLines(const std::string& scene) {
  std::string file = scene;
  file[0] = 's';  // scene7.txt for Scene7
  std::ifstream in(std::filesystem::path(PW_SOURCE_DIR) / "tests" / "scripts" / (file + ".txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') lines.push_back(l);
  return lines;
}

void BM_PlayStation(benchmark::State& state, const std::string& scene) {
  const pw::BehaviourRegistry reg = pedalworks::gameBehaviours();
  const std::vector<std::string> lines = scriptLines(scene);
  double gameSeconds = 0;
  for (auto _ : state) {
    pw::EngineConfig c;
    c.sceneRoot = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
    c.sceneList = pedalworks::sceneList();
    c.seed = 5;
    pw::Engine engine(c, reg);
    engine.loadSceneNow(scene);
    pw::ControlSession session(engine, [&] { engine.step(1.0 / 60); });
    for (const std::string& l : lines) benchmark::DoNotOptimize(session.handle(l));
    gameSeconds += engine.clock().gameTime;
  }
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_PlayStation, Scene6, std::string("Scene6"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayStation, Scene7, std::string("Scene7"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayStation, Scene8, std::string("Scene8"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayStation, Scene9, std::string("Scene9"))->Unit(benchmark::kMillisecond);

}  // namespace
