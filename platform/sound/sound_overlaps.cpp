#include "platform/sound/sound_overlaps.h"

#include <algorithm>

#include "platform/sound/loudness.h"
#include "platform/sound/mixer.h"

namespace pw {

std::vector<Overlap> loudestOverlaps(const std::map<std::string, PlayedClip>& clips) {
  std::vector<std::pair<float, std::string>> effects;
  for (const auto& [name, clip] : clips)
    if (!clip.loop && !clip.samples.empty())
      effects.push_back({truePeak(asPcm(clip.heard())), name});
  std::sort(effects.rbegin(), effects.rend());
  std::string loudestFix;
  for (const auto& [peak, name] : effects)
    if (loudestFix.empty() && name.rfind("fix", 0) == 0) loudestFix = name;
  std::vector<Overlap> out;
  if (!clips.count("music") || effects.size() < 2) return out;
  out.push_back({"effect-over-music", {"music", effects[0].second}});
  out.push_back({"two-effects-over-music", {"music", effects[0].second, effects[1].second}});
  if (clips.count("fanfare") && clips.count("click") && !loudestFix.empty())
    out.push_back({"station-end-over-music", {"music", "fanfare", loudestFix, "click"}});
  return out;
}

std::vector<std::int16_t> mixTogether(const Overlap& overlap,
                                      const std::map<std::string, PlayedClip>& clips) {
  Mixer mixer;
  std::size_t frames = 0;
  for (const std::string& name : overlap.clips) {
    const PlayedClip& c = clips.at(name);
    mixer.play(c.samples, c.loop, c.gain);
    if (!c.loop) frames = std::max(frames, c.samples.size() / 2);
  }
  frames += Mixer::kLookaheadFrames;
  std::vector<std::int16_t> out(2 * frames);
  mixer.mix(out.data(), frames);
  out.erase(out.begin(), out.begin() + 2 * Mixer::kLookaheadFrames);  // the limiter's delay
  return out;
}

}  // namespace pw
