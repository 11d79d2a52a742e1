// One frame of the particle field when it is full: 2000 live particles from 60 emitters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/scene/particles.h"

namespace {

void BM_ParticlesUpdateFull(benchmark::State& state) {
  const pw::BehaviourRegistry registry;
  pw::EngineConfig config;
  config.sceneRoot = std::filesystem::temp_directory_path() / "pw-particles-bench";
  pw::Engine engine(config, registry);
  for (int i = 0; i < 60; ++i) {
    pw::SceneObject& o = engine.create("emitter" + std::to_string(i));
    // Ten columns by six rows, one unit apart: emitter 37 stands at x = 7 - 5 = 2, y = 3 - 3 = 0.
    o.localPosition = {float(i % 10) - 5, float(i / 10) - 3, 0};
    o.particles = pw::ParticleSystem{.preset = i % 2 ? "confetti" : "star burst"};
  }
  pw::ParticleField field(1);
  // Restarts every emitter, then updates with a zero step, so that no time passes for particles
  // already live.
  auto refill = [&] {
    for (pw::ObjectId id : engine.world().order()) engine.get(id)->playParticles();
    field.update(engine, 0);
  };
  refill();
  constexpr double kTick = 1e-4;  // they age slowly, so the field stays full
  for (auto _ : state) {
    // Topping up happens with the timer paused, so its cost stays out of the measured update.
    if (field.particles().size() < pw::ParticleField::kMaxParticles) {
      state.PauseTiming();
      refill();
      state.ResumeTiming();
    }
    field.update(engine, kTick);
    benchmark::DoNotOptimize(field.particles().data());
  }
  // Read after the last update with no refill since, so it shows how full the field stayed.
  state.counters["particles"] = double(field.particles().size());
}
BENCHMARK(BM_ParticlesUpdateFull)->Unit(benchmark::kMicrosecond);

}  // namespace
