#pragma once
// Reading UTF-8 text one character at a time, for a front end that asks its font whether it
// has each letter.
#include <cstdint>
#include <string_view>

namespace pw {

// The code point of the character at `i`, stepping `i` past it (a broken sequence reads as
// its first byte).
inline std::uint32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) return byte(i++);
  std::uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += extra + 1;
  return cp;
}

}  // namespace pw
