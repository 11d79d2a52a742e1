#pragma once
// A handle to a scene object: a slot index plus a generation, so that a handle to an
// object that is gone never reaches the object that later reuses its slot.
#include <cstdint>
#include <functional>

namespace pw {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a default handle names nothing
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

}  // namespace pw

template <>
struct std::hash<pw::ObjectId> {
  std::size_t operator()(const pw::ObjectId& id) const noexcept {
    if constexpr (sizeof(std::size_t) >= 8) {
      return (std::size_t(id.index) << 32) ^ id.generation;
    } else {
      // A 32-bit size_t cannot hold both halves: the index is spread by an odd multiplier
      // (Knuth's), so neighbouring slots of one generation still land far apart.
      return std::size_t(id.index * 2654435761u) ^ id.generation;
    }
  }
};
