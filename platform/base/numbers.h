#pragma once
// Numbers from outside (the command line, the control protocol, scene data) are read by
// one strict reader: plain decimal only (an optional sign, digits, an optional fraction
// and exponent), never hexadecimal, infinity or NaN; and every conversion to an integer is
// checked against the target's range before it is made.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <version>
#ifndef __cpp_lib_to_chars
#include <locale>
#include <sstream>
#endif

namespace pw {

// std::from_chars for a double on every standard library: libc++ 13 (the browser build's)
// has it for integers only. There the same plain decimal (an optional '-', digits, an
// optional fraction and exponent) is read by a stream in the classic locale, so no locale
// can change how a number reads.
inline std::from_chars_result decimalFromChars(const char* first, const char* last, double& v) {
#ifdef __cpp_lib_to_chars
  return std::from_chars(first, last, v);
#else
  const char* p = first;
  auto digits = [&] {
    const char* from = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    return p - from;
  };
  if (p != last && *p == '-') ++p;
  auto mantissa = digits();
  if (p != last && *p == '.') {
    ++p;
    mantissa += digits();
  }
  if (mantissa == 0) return {first, std::errc::invalid_argument};
  if (const char* e = p; p != last && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != last && (*p == '+' || *p == '-')) ++p;
    if (digits() == 0) p = e;  // "1e" reads as 1, as from_chars does
  }
  std::istringstream in(std::string(first, p));
  in.imbue(std::locale::classic());
  double read = 0;
  in >> read;
  if (in.fail()) return {p, std::errc::result_out_of_range};  // beyond a double
  v = read;
  return {p, std::errc()};
#endif
}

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
