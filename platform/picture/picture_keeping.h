#pragma once
// Which of a front end's pictures to let go once a frame is drawn. A picture made for a size
// that an object only passed through (a scale tween's steps, a button's squash) goes when
// another size of its file has been drawn since and it has not been drawn for a while;
// beyond the budget the least recently drawn go, never one the frame drew. Pictures still
// being made, and those asked for ahead and not drawn since, stay. No SDL: any front end
// that keeps rasterised pictures keeps them the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw {

// Bytes of pictures kept before the least recently drawn go.
inline constexpr std::size_t kPictureBudget = 32u << 20;
// Frames a size passed through is kept after it was last drawn, in case it comes back.
inline constexpr std::uint64_t kPassingFrames = 30;

struct KeptPicture {
  const std::string* file = nullptr;  // the pictures of one file come one after another
  std::size_t bytes = 0;
  std::uint64_t lastDrawn = 0;  // the frame that drew it last
  bool ahead = false;           // asked for ahead and not drawn since
  bool making = false;          // still being made
};

// Fills `out` with the indices into `kept` of the pictures to let go after `frame` was
// drawn; `bytes` is what all of them hold.
void picturesToLetGo(const std::vector<KeptPicture>& kept, std::uint64_t frame, std::size_t bytes,
                     std::vector<std::size_t>& out);

}  // namespace pw
