/*
 * Turns a pointer to a data member into a table entry that can write that member from a loosely
 * typed value. field() deduces the class and the member's type, and its stored function downcasts
 * the behaviour and passes the member to detail::convert, which checks the value against that
 * type. A caller finds an entry by name with lookupField and calls its assign: nullopt means the
 * value was stored, a string says why it was refused.
 */
#pragma once
// Public fields that scene data may set on a behaviour, declared per class as a table.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/numbers.h"
#include "platform/scene/object_id.h"

namespace pw {

class Behaviour;

// A value read from scene data: a number, a flag, a string or a list of numbers.
using FieldValue = std::variant<double, bool, std::string, std::vector<double>>;

// Resolves an object name of the scene being loaded; an unknown name gives an empty id.
using NameResolver = std::function<ObjectId(const std::string&)>;

struct Field {
  std::string_view name;
  // Returns an explanation when the value does not fit the field.
  std::optional<std::string> (*assign)(Behaviour&, const FieldValue&,
                                       const NameResolver&) = nullptr;
};

namespace detail {
template <class T>
std::optional<std::string> convert(const FieldValue& v, const NameResolver& resolve, T& out) {
  // bool has to come before the integral branch: it is an integral type too, and would otherwise
  // take numbers.
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, std::nullopt;
    return "expected true or false";
  } else if constexpr (std::is_integral_v<T>) {
    auto* d = std::get_if<double>(&v);
    if (!d) return "expected a number";
    const std::optional<T> n = wholeInteger<T>(*d);
    if (!n)
      return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
             " to " + std::to_string(std::numeric_limits<T>::max());
    return out = *n, std::nullopt;
  } else if constexpr (std::is_floating_point_v<T>) {
    auto* d = std::get_if<double>(&v);
    if (!d) return "expected a number";
    if (!std::isfinite(*d)) return "the number is out of range";
    // A finite double can still be too large for a float, 1e300 for instance, hence the second
    // check.
    if constexpr (std::is_same_v<T, float>) {
      const std::optional<float> f = checkedFloat(*d);
      if (!f) return "the number is out of range";
      return out = *f, std::nullopt;
    } else {
      return out = static_cast<T>(*d), std::nullopt;
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return out = *s, std::nullopt;
    return "expected a string";
  } else if constexpr (std::is_same_v<T, ObjectId>) {
    auto* s = std::get_if<std::string>(&v);
    if (!s) return "expected an object name";
    // The member is written before the check, so an unknown name leaves it holding an empty id.
    out = resolve(*s);
    if (!out) return "no object named \"" + *s + "\" in this scene";
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
    auto* l = std::get_if<std::vector<double>>(&v);
    constexpr std::size_t n = std::is_same_v<T, Vec2> ? 2 : 3;
    if (!l || l->size() != n) return "expected a list of " + std::to_string(n) + " numbers";
    float* dst = &out.x;
    for (std::size_t i = 0; i < n; ++i) {
      const std::optional<float> f = checkedFloat((*l)[i]);
      // Counted from 0, with earlier components already stored: [2, 1e300] sets x to 2 and reports
      // number 1.
      if (!f) return "number " + std::to_string(i) + " is out of range";
      dst[i] = *f;
    }
    return std::nullopt;
  } else {
    // The condition depends on T, so it fails the build only when a field of an unsupported type
    // is declared.
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
}

template <class M>
struct FieldTraits;
template <class C, class T>
struct FieldTraits<T C::*> {
  using Class = C;
  using Type = T;
};
}  // namespace detail

template <auto M>
constexpr Field field(std::string_view name) {
  using Traits = detail::FieldTraits<decltype(M)>;
  // M is a template argument, so the lambda captures nothing and converts to a plain function
  // pointer. The cast is not checked at run time: an entry fits only behaviours of the class that
  // declares the member.
  return {name, [](Behaviour& b, const FieldValue& v, const NameResolver& r) {
            auto& self = static_cast<typename Traits::Class&>(b);
            return detail::convert<typename Traits::Type>(v, r, self.*M);
          }};
}

// The first match wins if a name is listed twice. The result points into the table and lives no
// longer than it does.
inline const Field* lookupField(std::span<const Field> table, std::string_view name) {
  for (const Field& f : table)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace pw
