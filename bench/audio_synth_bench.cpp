// Start-up cost of the sound: reading every recipe (all a run without a device pays) and
// making every clip in the form the mixer takes (done on a background thread at open).
#include <benchmark/benchmark.h>

#include "platform/sound_bank.h"
#include "platform/synth.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PW_SOURCE_DIR) / "scenes" / "sounds";

void BM_SoundBankParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pw::SoundBank(kSounds).names().size());
}
BENCHMARK(BM_SoundBankParse)->Unit(benchmark::kMillisecond);

void BM_SynthAllClips(benchmark::State& state) {
  const pw::SoundBank bank(kSounds);
  for (auto _ : state)
    for (const std::string& name : bank.names())
      benchmark::DoNotOptimize(pw::render(*bank.recipe(name)).toStereo().toInt16().data());
}
BENCHMARK(BM_SynthAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthMusic(benchmark::State& state) {
  const pw::SoundBank bank(kSounds);
  for (auto _ : state)
    benchmark::DoNotOptimize(pw::render(*bank.recipe("music")).toStereo().toInt16().data());
}
BENCHMARK(BM_SynthMusic)->Unit(benchmark::kMillisecond);

}  // namespace
