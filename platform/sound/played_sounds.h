#pragma once
// The clips in the form the game plays them: what the mixer is handed for each recipe, and
// the gain the scene's audio sources give it. Export, loudness checks and playback all take
// them from here, so what is measured is what is heard.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/sound_bank.h"

namespace pw {

// Stereo, 16-bit, at kSampleRate: what the mixer plays for the clip (for the music, one
// pass of its score, made whole).
std::vector<std::int16_t> mixerSamples(const Recipe& recipe);
// What the mixer is handed for the clip: the music as its score, any other clip made whole.
// `giveUp` (see Score) cuts the music's measuring short; the clip is then not to be played.
MixerClip mixerClip(const Recipe& recipe, const std::atomic<bool>* giveUp = nullptr);

// The loudest volume any audio source of the scene data plays each clip at (its own clip);
// clips no source names are played at 1.
std::map<std::string, float> sourceGains(const std::filesystem::path& sceneRoot);

// The clips with a recipe in the bank that the scene's data names anywhere (an audio source,
// a button's sound), in the kits it includes too. Empty when the scene cannot be read: its own
// load reports why.
std::vector<std::string> sceneClips(const std::filesystem::path& sceneRoot,
                                    const std::string& scene, const SoundBank& bank);

// The handed samples at a source's volume, as the mixer sums them.
std::vector<std::int16_t> atGain(const std::vector<std::int16_t>& samples, float gain);

// Stereo 16-bit samples as the synthesiser's -1..1.
Pcm asPcm(const std::vector<std::int16_t>& stereo);

struct PlayedClip {
  std::vector<std::int16_t> samples;  // what the mixer is handed
  float gain = 1;                     // the volume its source plays it at
  bool loop = false;
  std::vector<std::int16_t> heard() const { return atGain(samples, gain); }
};

// Every clip of the bank, made, with its source's volume from the scene data in sceneRoot.
std::map<std::string, PlayedClip> playedClips(const SoundBank& bank,
                                              const std::filesystem::path& sceneRoot);

}  // namespace pw
