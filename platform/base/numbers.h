#pragma once
// Numbers from outside (the command line, the control protocol, scene data) are read by
// one strict reader: plain decimal only (an optional sign, digits, an optional fraction
// and exponent), never hexadecimal, infinity or NaN; and every conversion to an integer is
// checked against the target's range before it is made.
#include <algorithm>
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

// Whether a plain decimal (its sign left out) is below 1 in size: the place of its first
// significant digit, moved by the exponent, lies after the point. Tells a value too small
// for a double from one too large.
inline bool belowOne(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  while (i < s.size() && s[i] == '0') ++i;
  long long place = 0;  // of the first significant digit: 1 for the units, 0 for tenths
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++place;
  if (i < s.size() && s[i] == '.') {
    for (++i; place == 0 && i < s.size() && s[i] == '0'; ++i) --place;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool down = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size() && exponent < (1LL << 40); ++i) exponent = exponent * 10 + (s[i] - '0');
    if (down) exponent = -exponent;
  }
  return place + exponent <= 0;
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
  // Read in no locale (a decimal comma must not cut "1.5" short); from_chars takes no '+'.
  const std::size_t from = s[0] == '+' ? 1 : 0;
  double v = 0;
  const auto [end, ec] = decimalFromChars(s.data() + from, s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range)  // too large is no number; too small reads as 0
    return belowOne(s.substr(from)) ? std::optional(s[0] == '-' ? -0.0 : 0.0) : std::nullopt;
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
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

// A whole number as T: nothing for a fraction (2.7 is never taken as 2) or a value beyond
// T's range. For numbers that arrive as doubles (scene data).
template <class T>
std::optional<T> wholeInteger(double v) {
  if (v != std::trunc(v)) return std::nullopt;
  return checkedInteger<T>(v);
}

// The value of a plain decimal that is a whole number (7, 7.0, 7e3, not 7.5) from lo to hi,
// read from its digits: through a double, 2^53 + 1 and 2^53 + 0.5 would both read as 2^53.
inline std::optional<std::int64_t> parseWholeNumber(std::string_view s, std::int64_t lo,
                                                    std::int64_t hi) {
  if (!parseDecimal(s)) return std::nullopt;  // the grammar, and nothing beyond a double
  std::size_t i = 0;
  const bool negative = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') ++i;
  std::string digits;
  long long exponent = 0;  // of the last digit
  for (bool fraction = false; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      fraction = true;
      continue;
    }
    if (!(digits.empty() && s[i] == '0')) digits += s[i];
    if (fraction) --exponent;
  }
  if (i < s.size()) {  // an exponent, which a double held: a few digits at most
    long long e = 0;
    const bool down = s[i + 1] == '-';
    for (i += (s[i + 1] == '+' || down) ? 2 : 1; i < s.size(); ++i)
      e = std::min(e * 10 + (s[i] - '0'), 100000LL);
    exponent += down ? -e : e;
  }
  for (; exponent < 0 && !digits.empty() && digits.back() == '0'; ++exponent) digits.pop_back();
  if (digits.empty()) return lo <= 0 && 0 <= hi ? std::optional<std::int64_t>(0) : std::nullopt;
  if (exponent < 0 || digits.size() + static_cast<std::size_t>(exponent) > 19)
    return std::nullopt;  // a fraction, or beyond 64 bits
  std::uint64_t magnitude = 0;
  for (char d : digits) magnitude = magnitude * 10 + static_cast<std::uint64_t>(d - '0');
  for (long long k = 0; k < exponent; ++k) magnitude *= 10;
  if (magnitude > (negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1))
    return std::nullopt;
  const std::int64_t v =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// The value as a float when it fits one, else nothing.
inline std::optional<float> checkedFloat(double v) {
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace pw
