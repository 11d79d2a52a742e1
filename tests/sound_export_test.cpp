// The exported WAV files are the clips the mixer is handed, at the volume their sources play.
#ifdef PW_HAVE_SDL
#include "platform/sound/sound_export.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fixture.h"
#include "platform/sdl/audio.h"
#include "platform/sound/played_sounds.h"
#include "platform/sound/sound_overlaps.h"
#include "platform/sound/wav_file.h"

namespace {

// Runs the real program's sound export and compares each WAV file, sample by sample, with what the
// audio output holds for the same clip, scaled by its source's volume. It also checks that the
// loudest overlaps have files and report lines, and that a folder that cannot be made gives an
// error text.
const std::filesystem::path kScenes = std::filesystem::path(PW_SOURCE_DIR) / "scenes";

TEST(SoundExport, WritesWhatTheMixerIsHandedAtTheSourceVolume) {
  const auto dir = pwtest::freshDir("pw-export");
  const std::string command =
      std::string(PW_BINARY) + " --export-sounds " + (dir / "out").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // Set before the audio is opened, as SDL chooses its driver then; the dummy one needs no sound
  // hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pw::sdl::AudioOut audio;
  ASSERT_TRUE(audio.open(pw::readSoundBank(kScenes / "sounds")));
  audio.finishMaking();
  const auto gains = pw::sourceGains(kScenes);
  EXPECT_FLOAT_EQ(gains.at("music"), 0.6f);  // the menu's music source
  EXPECT_EQ(gains.count("fix1"), 1u);

  const pw::SoundBank bank(kScenes / "sounds");
  for (const std::string& name : bank.names()) {
    SCOPED_TRACE(name);
    pw::WavData wav;
    ASSERT_TRUE(pw::readWav(dir / "out" / (name + ".wav"), wav));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, pw::kSampleRate);
    // The music is made as it plays: written as one pass of what its score sounds.
    const bool streamed = bank.recipe(name)->streamed();
    const auto* handed = audio.clipSamples(name);
    // A streamed clip has no finished samples to hand over, so clipSamples must give null for
    // those and only those.
    ASSERT_EQ(handed == nullptr, streamed);
    // A clip without an entry in the gains is expected at full volume, a gain of 1.
    const auto g = gains.find(name);
    EXPECT_EQ(wav.samples, pw::atGain(streamed ? pw::mixerSamples(*bank.recipe(name)) : *handed,
                                      g == gains.end() ? 1 : g->second));
  }
  std::ifstream limiter(dir / "out" / "overlaps" / "limiter.txt");
  std::string report((std::istreambuf_iterator<char>(limiter)), {});
  for (const pw::Overlap& o : pw::loudestOverlaps(pw::playedClips(bank, kScenes))) {
    pw::WavData wav;
    EXPECT_TRUE(pw::readWav(dir / "out" / "overlaps" / (o.name + ".wav"), wav)) << o.name;
    // The line break before and the space after make the whole name stand at the start of a line.
    EXPECT_NE(report.find("\n" + o.name + " "), std::string::npos) << report;
  }
  std::filesystem::remove_all(dir);
}

TEST(SoundExport, AnUnwritableFolderFails) {
  const auto dir = pwtest::freshDir("pw-export");
  std::ofstream(dir / "file") << "x";
  // An empty text means success, so any text counts as the failure.
  EXPECT_NE(pw::exportSounds(kScenes, dir / "file" / "under"), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
#endif
