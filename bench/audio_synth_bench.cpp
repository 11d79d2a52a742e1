// Start-up cost of the sound: reading every recipe (all a run without a device pays) and
// making every clip in the form the mixer takes (done on a background thread for the scene
// that plays them).
#include <benchmark/benchmark.h>

#include "platform/sound/mixer.h"
#include "platform/sound/played_sounds.h"
#include "platform/sound/score.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/synth.h"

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

// What the game makes of the music before it plays: its score, measured in one pass.
void BM_SynthMusic(benchmark::State& state) {
  const pw::SoundBank bank(kSounds);
  for (auto _ : state) benchmark::DoNotOptimize(pw::Score(*bank.recipe("music")).gain());
}
BENCHMARK(BM_SynthMusic)->Unit(benchmark::kMillisecond);

}  // namespace

// One device buffer of the mixer's sum with the limiter, at a busy moment: the music (made as
// it plays, as the game plays it), a steady loop and two one-shots.
void BM_MixBuffer(benchmark::State& state) {
  const pw::SoundBank bank(kSounds);
  const pw::Score music(*bank.recipe("music"));
  const auto hiss = pw::mixerSamples(*bank.recipe("hiss"));
  const auto fanfare = pw::mixerSamples(*bank.recipe("fanfare")),
             fix = pw::mixerSamples(*bank.recipe("fix1"));
  pw::Mixer mixer;
  std::vector<std::int16_t> out(2 * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    if (mixer.soundingVoices() < 4) {
      mixer = pw::Mixer();
      mixer.play(music, 0.6f);
      mixer.play(hiss, true, 1);
      mixer.play(fanfare, false, 1);
      mixer.play(fix, false, 1);
    }
    state.ResumeTiming();
    mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBuffer)->Unit(benchmark::kMicrosecond);
