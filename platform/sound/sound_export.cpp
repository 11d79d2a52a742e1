#include "platform/sound/sound_export.h"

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
  for (const Overlap& o : loudestOverlaps(clips)) {
    if (std::string err = writeWav(dir / "overlaps" / (o.name + ".wav"), mixTogether(o, clips), 2);
        !err.empty())
      return err;
  }
  return "";
}

}  // namespace pw
