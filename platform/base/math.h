/*
 * Plain float aggregates whose equality is exact, component by component, with no tolerance for
 * rounding.
 */
#pragma once
// Small value types shared by the engine and the game: world vectors and colours.
#include <cmath>

namespace pw {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// f is not clamped: between 2 and 6, 0.25 gives 3 and 1.5 overshoots to 8.
inline Vec3 lerp(const Vec3& a, const Vec3& b, float f) {
  return a + (b - a) * f;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Color white(float alpha) {
  return {1, 1, 1, alpha};
}

// Multiply degrees by this for radians: 90 becomes about 1.5708.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace pw
