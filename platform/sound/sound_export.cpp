/*
 * Writes the clips of a scene folder to WAV files as heard, then mixes the loudest overlaps and
 * notes what the limiter did to each. One map from playedClips feeds the single files, the music
 * bed and the mixes, so they share samples and gains. The first error ends the run and is
 * returned, with the files written before it left in place.
 */
#include "platform/sound/sound_export.h"

#include <cstdio>

#include "platform/services/file_write.h"
#include "platform/sound/loudness.h"
#include "platform/sound/sound_overlaps.h"
#include "platform/sound/wav_file.h"

namespace pw {

std::string exportSounds(const std::filesystem::path& sceneRoot, const std::filesystem::path& dir) {
  const SoundBank bank(sceneRoot / "sounds");
  if (!bank.errors().empty()) return bank.errors().front();
  std::error_code ec;
  std::filesystem::create_directories(dir / "overlaps", ec);
  if (ec) return "cannot make " + (dir / "overlaps").string() + ": " + ec.message();
  const auto clips = playedClips(bank, sceneRoot);
  for (const auto& [name, clip] : clips)
    if (std::string err = writeWav(dir / (name + ".wav"), clip.heard(), 2); !err.empty())
      return err;
  // What the moments lie over: the music's loudest three seconds, as heard.
  if (const auto music = clips.find("music");
      music != clips.end() && !music->second.samples.empty()) {
    const auto& s = music->second.samples;
    const std::size_t from = loudestMusicFrame(clips);
    std::vector<std::int16_t> bed(2 * std::size_t(3 * kSampleRate));
    // Both channels are interleaved, hence 2 * from. The index wraps, so a loudest part near the
    // music's end runs on into its start.
    for (std::size_t i = 0; i < bed.size(); ++i) bed[i] = s[(2 * from + i) % s.size()];
    if (std::string err =
            writeWav(dir / "overlaps" / "bed.wav", atGain(bed, music->second.gain), 2);
        !err.empty())
      return err;
  }
  std::string limiter =
      "# moment, deepest gain reduction (dB), held down by more than 0.1 dB (ms), clipped "
      "samples\n";
  for (const Overlap& o : loudestOverlaps(clips)) {
    const MixedOverlap mixed = mixTogether(o, clips);
    if (std::string err = writeWav(dir / "overlaps" / (o.name + ".wav"), mixed.samples, 2);
        !err.empty())
      return err;
    char line[160];
    // The gain is a factor of at most 1, so its dB value is negated to print a reduction: 0.5
    // prints as 6.0.
    std::snprintf(
        line, sizeof line, "%s %.1f %.0f %zu\n", o.name.c_str(), -toDb(mixed.limiter.lowestGain),
        1000.0 * double(mixed.limiter.reducedFrames) / kSampleRate, mixed.limiter.clippedSamples);
    limiter += line;
  }
  return replaceFile(dir / "overlaps" / "limiter.txt", limiter);
}

}  // namespace pw
