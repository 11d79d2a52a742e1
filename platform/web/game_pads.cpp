#include "platform/web/game_pads.h"

namespace pw::web {
namespace {

// The standard layout's buttons the game answers, by their place on the pad.
struct PadKey {
  int button;
  const char* key;
};
constexpr PadKey kPadKeys[] = {
    {0, "Return"},  // A, the bottom face button
    {1, "Cancel"},  // B, the right one
    {12, "Up"},    {13, "Down"}, {14, "Left"}, {15, "Right"},
};

}  // namespace

std::vector<const char*> GamePads::read(int index, std::uint32_t held) {
  std::vector<const char*> keys;
  if (index < 0 || index >= kPads) return keys;
  const std::uint32_t wentDown = held & ~held_[index];
  held_[index] = held;
  for (const PadKey& k : kPadKeys)
    if (wentDown & (std::uint32_t{1} << k.button)) keys.push_back(k.key);
  return keys;
}

}  // namespace pw::web
