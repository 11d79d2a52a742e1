/*
 * Picks the one-shots that sound together, finds the loudest part of the music and runs both
 * through a Mixer for the samples and the limiter's report. mixTogether looks clips up with at()
 * and divides by the music's length, so it needs an overlap whose clips are in the map and music
 * of at least one frame.
 */
#include "platform/sound/sound_overlaps.h"

#include <algorithm>

#include "platform/sound/loudness.h"
#include "platform/sound/mixer.h"

namespace pw {

namespace {

// The music plays alone this long first, so its fade-in is over when the moment comes.
constexpr std::size_t kMusicAlone = kSampleRate / 10;

}  // namespace

std::vector<Overlap> loudestOverlaps(const std::map<std::string, PlayedClip>& clips) {
  std::string fix;
  // Below any peak, so the first fix clip with samples is taken even if it is silent.
  float fixPeak = -1;
  for (const auto& [name, clip] : clips)
    if (name.rfind("fix", 0) == 0 && !clip.samples.empty())
      if (const float peak = truePeak(asPcm(clip.heard())); peak > fixPeak)
        fix = name, fixPeak = peak;
  std::vector<Overlap> moments = {{"station-end", {"fanfare", fix, "click"}},
                                  {"scene8-end", {"greatjob", fix, "click"}},
                                  {"drilling", {"drill", fix, "click", "whoosh"}}};
  std::vector<Overlap> out;
  if (!clips.count("music") || fix.empty()) return out;
  for (const Overlap& o : moments)
    if (std::all_of(o.clips.begin(), o.clips.end(),
                    [&](const std::string& n) { return clips.count(n) > 0; }))
      out.push_back(o);
  return out;
}

std::size_t loudestMusicFrame(const std::map<std::string, PlayedClip>& clips) {
  const auto music = clips.find("music");
  if (music == clips.end() || music->second.samples.empty()) return 0;
  return measureLoudness(asPcm(music->second.samples), true).loudestFrame;
}

MixedOverlap mixTogether(const Overlap& overlap, const std::map<std::string, PlayedClip>& clips) {
  std::size_t frames = 0;
  for (const std::string& name : overlap.clips)
    frames = std::max(frames, clips.at(name).samples.size() / 2);
  frames += Mixer::kLookaheadFrames;
  // The stretch of the music the moment lies over, from a little before its loudest part.
  const PlayedClip& music = clips.at("music");
  const std::size_t length = music.samples.size() / 2;
  std::vector<std::int16_t> bed(2 * (kMusicAlone + frames));
  // Steps back by kMusicAlone (4410 frames); adding length first keeps the unsigned sum from
  // wrapping. With the loudest frame at 1000 of 100000, from is 96590, and 4410 frames later the
  // index is back at 1000.
  const std::size_t from = loudestMusicFrame(clips) + length - kMusicAlone % length;
  for (std::size_t i = 0; i < bed.size() / 2; ++i) {
    const std::size_t at = (from + i) % length;
    bed[2 * i] = music.samples[2 * at];
    bed[2 * i + 1] = music.samples[2 * at + 1];
  }
  Mixer mixer;
  mixer.play(bed, true, music.gain);
  std::vector<std::int16_t> alone(2 * kMusicAlone);
  // Has to run before the one-shots are played, so that they start on the music's loudest frame.
  mixer.mix(alone.data(), kMusicAlone);
  for (const std::string& name : overlap.clips) {
    const PlayedClip& c = clips.at(name);
    mixer.play(c.samples, false, c.gain);
  }
  MixedOverlap out;
  out.samples.resize(2 * frames);
  mixer.mix(out.samples.data(), frames);
  // The output lags by the lookahead, so these first frames still belong to the music alone; what
  // remains is as long as the longest one-shot.
  out.samples.erase(out.samples.begin(), out.samples.begin() + 2 * Mixer::kLookaheadFrames);
  out.limiter = mixer.limiterReport();
  return out;
}

}  // namespace pw
