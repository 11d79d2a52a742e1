/*
 * Turns recipes into what the mixer plays, and reads scene files for the clips they name and the
 * volumes they ask. Streamed recipes run through a Score and a ScorePlayer, the others through
 * render, and both end as stereo 16-bit samples. playedClips joins the two halves: it makes each
 * recipe of the bank and looks its gain up in the map from sourceGains. The functions share no
 * state.
 */
#include "platform/sound/played_sounds.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/scene_data_error.h"
#include "platform/scene/scene_loader.h"

namespace pw {

namespace {

// Walks arrays and object values depth first; object keys are not looked at. Clips come out in the
// order first met, each once.
void collectClips(const nlohmann::json& node, const SoundBank& bank,
                  std::vector<std::string>& clips) {
  if (node.is_string()) {
    const std::string& s = node.get_ref<const std::string&>();
    if (bank.has(s) && std::find(clips.begin(), clips.end(), s) == clips.end()) clips.push_back(s);
  } else if (node.is_structured()) {
    for (const auto& value : node) collectClips(value, bank, clips);
  }
}

}  // namespace

std::vector<std::int16_t> mixerSamples(const Recipe& recipe) {
  if (recipe.streamed()) {
    // The constructor measures the whole loop, so the gain is set before the player reads it.
    const Score score(recipe);
    ScorePlayer player(score, 0);  // one pass as it comes round, the last one's tails in it
    Pcm pcm;
    pcm.channels = 2;
    pcm.samples.resize(2 * score.frames());
    player.next(pcm.samples.data(), score.frames());
    return pcm.toInt16();
  }
  const Pcm pcm = render(recipe);
  return pcm.channels == 2 ? pcm.toInt16() : pcm.toStereo().toInt16();
}

MixerClip mixerClip(const Recipe& recipe, const std::atomic<bool>* giveUp) {
  MixerClip clip;
  if (recipe.streamed())
    clip.score = std::make_unique<const Score>(recipe, giveUp);
  else
    clip.samples = mixerSamples(recipe);
  return clip;
}

// Every scene of the folder, its included files with it; a scene the loader refuses plays
// nothing, so it gives no gain.
std::map<std::string, float> sourceGains(const std::filesystem::path& sceneRoot) {
  std::map<std::string, float> gains;
  std::error_code ec;
  // A folder that cannot be opened, or an error on the way to the next entry, ends the loop
  // without throwing, and the gains found so far are returned.
  for (auto it = std::filesystem::directory_iterator(sceneRoot, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    try {
      for (const AudioSource& a :
           audioSources(loadSceneFile(sceneRoot, it->path().stem().string())))
        if (!a.clip.empty()) {
          // emplace leaves an entry already there alone, so a clip named at 0.4 and then at 0.7
          // ends at 0.7.
          auto [g, fresh] = gains.emplace(a.clip, a.volume);
          if (!fresh) g->second = std::max(g->second, a.volume);
        }
    } catch (const SceneDataError&) {
    }
  }
  return gains;
}

std::vector<std::string> sceneClips(const std::filesystem::path& sceneRoot,
                                    const std::string& scene, const SoundBank& bank) {
  std::vector<std::string> clips;
  try {
    collectClips(loadSceneFile(sceneRoot, scene).json, bank, clips);
  } catch (const SceneDataError&) {
  }
  return clips;
}

std::vector<std::int16_t> atGain(const std::vector<std::int16_t>& samples, float gain) {
  std::vector<std::int16_t> out(samples.size());
  // Clamped before the cast to 16 bits: 30000 at a gain of 1.5 is 45000 and comes out as 32767.
  for (std::size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<std::int16_t>(
        std::clamp(std::lround(float(samples[i]) * gain), -32768L, 32767L));
  return out;
}

Pcm asPcm(const std::vector<std::int16_t>& stereo) {
  Pcm pcm;
  pcm.channels = 2;
  pcm.samples.reserve(stereo.size());
  // -32768 gives exactly -1, and 32767 just under 1.
  for (std::int16_t s : stereo) pcm.samples.push_back(float(s) / 32768);
  return pcm;
}

std::map<std::string, PlayedClip> playedClips(const SoundBank& bank,
                                              const std::filesystem::path& sceneRoot) {
  const auto gains = sourceGains(sceneRoot);
  std::map<std::string, PlayedClip> out;
  for (const std::string& name : bank.names()) {
    const Recipe& r = *bank.recipe(name);
    const auto g = gains.find(name);
    out[name] = {mixerSamples(r), g == gains.end() ? 1 : g->second, r.loop};
  }
  return out;
}

}  // namespace pw
