#pragma once
// The game's random numbers; a fixed seed makes a run repeatable.
#include <cstdint>
#include <random>

namespace pw {

class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : gen_(seed) {}
  // Integer from the half-open range [lo, hi).
  int rangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
  }
  // Float from the closed range [lo, hi].
  float range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(gen_);
  }
  void reseed(std::uint64_t seed) { gen_.seed(seed); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace pw
