/*
 * Picks the pictures to drop in two passes: first sizes of a file that a later drawn size has
 * replaced, whatever the budget, then, if the rest is still over it, the least recently drawn.
 */
#include "platform/picture/picture_keeping.h"

#include <algorithm>

namespace pw {

void picturesToLetGo(const std::vector<KeptPicture>& kept, std::uint64_t frame, std::size_t bytes,
                     std::vector<std::size_t>& out) {
  out.clear();
  auto staying = [&](const KeptPicture& p) { return !p.making && !p.ahead; };
  // Sizes passed through: each file's pictures against the last one of them drawn.
  for (std::size_t begin = 0, end = 0; begin < kept.size(); begin = end) {
    // With `latest` at 100, a size last drawn on frame 70 goes at frame 100, as 70 + 30 <= 100;
    // one drawn on 71 stays for now.
    std::uint64_t latest = 0;
    for (end = begin; end < kept.size() && *kept[end].file == *kept[begin].file; ++end)
      if (!kept[end].making) latest = std::max(latest, kept[end].lastDrawn);
    for (std::size_t i = begin; i < end; ++i)
      if (staying(kept[i]) && kept[i].lastDrawn < latest &&
          kept[i].lastDrawn + kPassingFrames <= frame) {
        out.push_back(i);
        bytes -= kept[i].bytes;
      }
  }
  if (bytes <= kPictureBudget) return;
  std::vector<std::size_t> byAge;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (staying(kept[i]) && kept[i].lastDrawn < frame &&
        std::find(out.begin(), out.end(), i) == out.end())
      byAge.push_back(i);
  std::stable_sort(byAge.begin(), byAge.end(), [&](std::size_t a, std::size_t b) {
    return kept[a].lastDrawn < kept[b].lastDrawn;
  });
  for (std::size_t i : byAge) {
    // Stops at 24 of the 32 MiB, so that the next few pictures do not start another round.
    if (bytes <= kPictureBudget * 3 / 4) break;
    out.push_back(i);
    bytes -= kept[i].bytes;
  }
}

}  // namespace pw
