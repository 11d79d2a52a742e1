#pragma once
// The loudest moments the game's sound reaches: the one-shots a moment of play sets off
// together, over the music at its loudest, summed by the game's own mixer. Tests hold them
// under the ceiling and the export writes them out with what the limiter did to them.
#include <map>
#include <string>
#include <vector>

#include "platform/sound/limiter.h"
#include "platform/sound/played_sounds.h"

namespace pw {

struct Overlap {
  std::string name;
  std::vector<std::string> clips;  // one-shots, starting together
};

// A station's end (the fanfare, a fix sound and the press on "next"), Scene8's end (greatjob,
// a fix sound and the press) and a drilling (the drill, a fix sound, the press and a whoosh);
// the fix sound is the one with the highest true peak as played. None without the music.
std::vector<Overlap> loudestOverlaps(const std::map<std::string, PlayedClip>& clips);

// Where the music's loudest 400 ms begin, in frames.
std::size_t loudestMusicFrame(const std::map<std::string, PlayedClip>& clips);

struct MixedOverlap {
  std::vector<std::int16_t> samples;  // what the mixer hands the device
  Limiter::Report limiter;            // and what its limiter did meanwhile
};

// The moment as the mixer plays it: the music at its loudest (from loudestMusicFrame), the
// one-shots starting together over it, until the last of them has ended.
MixedOverlap mixTogether(const Overlap& overlap, const std::map<std::string, PlayedClip>& clips);

}  // namespace pw
