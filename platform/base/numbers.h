#pragma once
// Numbers from outside (the command line, the control protocol, scene data) are read by
// one strict reader: plain decimal only (an optional sign, digits, an optional fraction
// and exponent), never hexadecimal, infinity or NaN; and every conversion to an integer is
// checked against the target's range before it is made.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

// The value of a plain decimal number, or nothing when the text is anything else or the
// value is not finite.
inline std::optional<double> parseDecimal(std::string_view s) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  const std::string text(s);  // strtod needs the terminator; the text is known plain now
  const double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// The value as the integer type T when it is finite and lies in T's range (fractions are
// cut off toward zero), else nothing.
template <class T>
std::optional<T> checkedInteger(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double t = std::trunc(v);
  // Compared in double: the limits of 64-bit types round up, so the upper test is strict.
  if (t < static_cast<double>(std::numeric_limits<T>::min()) ||
      t >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
    return std::nullopt;
  return static_cast<T>(t);
}

// The value as a float when it fits one, else nothing.
inline std::optional<float> checkedFloat(double v) {
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace pw
