#pragma once
// Where a frame differs from the last one, from its drawing calls compared in order: the
// bookkeeping of a front end that keeps the target's pixels between frames and draws again
// only inside the changed rectangles, and keeps what lies beneath a call that changes on
// every frame (a title that swings) as a layer. Each call is known here only by what it
// draws, hashed, and the pixels it can touch; drawing it is the front end's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture/clip_region.h"

namespace pw {

// The bytes of `data` mixed into the hash `h` (FNV-1a): two calls that draw alike hash
// alike. kHashStart starts a hash.
inline constexpr std::uint64_t kHashStart = 14695981039346656037ull;
std::uint64_t mixHash(std::uint64_t h, const void* data, std::size_t n);
template <class T>
std::uint64_t mixHash(std::uint64_t h, const T& v) {
  return mixHash(h, &v, sizeof v);
}

// A drawing call as the comparison sees it.
struct CallMark {
  std::uint64_t key = 0;  // what it draws: equal keys draw the same pixels
  PixelRect bounds;       // the pixels it can touch
  // Drawn through every rectangle it meets at the cost of all of them (a turn the renderer
  // makes anew each time, triangles): those rectangles become one.
  bool inOnePiece = false;
};

class FrameChanges {
 public:
  // Starts a frame: the calls so far become the last frame's.
  void begin();
  void add(const CallMark& call) { now_.push_back(call); }
  const CallMark& operator[](std::size_t i) const { return now_[i]; }
  std::size_t size() const { return now_.size(); }

  // The rectangles of a w x h target where this frame's calls differ from the last's, call
  // by call: a few, gathered in cells; the whole target when they would be many or cover
  // most of it; none when nothing changed.
  std::vector<PixelRect> changedArea(int w, int h) const;
  // The lowest call that changed on each of many frames in a row, or 0: the calls beneath
  // it are worth keeping as a layer. `fresh`: the last frame is nothing to go by.
  std::size_t steadyChange(bool fresh);
  // Where the first `calls` no longer draw what they drew: around those that changed.
  std::vector<PixelRect> staleBelow(std::size_t calls) const;

 private:
  bool same(std::size_t i) const { return i < was_.size() && now_[i].key == was_[i].key; }

  std::vector<CallMark> now_, was_;
  std::vector<int> changing_;  // per call, the frames in a row on which it changed
};

}  // namespace pw
