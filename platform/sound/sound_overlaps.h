#pragma once
// The loudest moments the game's sound can reach: several clips starting together, summed by
// the game's own mixer. Tests hold them under the ceiling and the export writes them out.
#include <map>
#include <string>
#include <vector>

#include "platform/sound/played_sounds.h"

namespace pw {

struct Overlap {
  std::string name;
  std::vector<std::string> clips;
};

// An effect over the music, two effects at once over the music, and a station's end (the
// fanfare, the fix sound that may come with it and the press on "next") over the music; the
// effects are the one-shots with the highest true peaks as played.
std::vector<Overlap> loudestOverlaps(const std::map<std::string, PlayedClip>& clips);

// What the mixer hands the device for them, until the last one-shot has ended.
std::vector<std::int16_t> mixTogether(const Overlap& overlap,
                                      const std::map<std::string, PlayedClip>& clips);

}  // namespace pw
