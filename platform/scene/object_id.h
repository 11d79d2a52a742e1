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
    return (std::size_t(id.index) << 32) ^ id.generation;
  }
};
