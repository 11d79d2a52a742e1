/*
 * Holds the ease curves as plain functions of progress and looks them up in one table, by the
 * enum's number or by name. Each curve takes t from 0 to 1; all but punch, which returns to 0, run
 * from 0 to 1, though some pass beyond those values on the way. The functions keep no state, so a
 * curve can be evaluated at any t in any order.
 */
#include "platform/motion/ease.h"

#include <array>
#include <cctype>
#include <cmath>

namespace pw {
namespace {

constexpr float kPi = 3.14159265358979f;
using Curve = float (*)(float);

// In and out forms of each polynomial-like family; in-out is built from them.
float quadIn(float t) {
  return t * t;
}
float quadOut(float t) {
  return -t * (t - 2);
}
float cubicIn(float t) {
  return t * t * t;
}
float cubicOut(float t) {
  t -= 1;
  return t * t * t + 1;
}
float quartIn(float t) {
  return t * t * t * t;
}
float quartOut(float t) {
  t -= 1;
  return -(t * t * t * t - 1);
}
float quintIn(float t) {
  return t * t * t * t * t;
}
float quintOut(float t) {
  t -= 1;
  return t * t * t * t * t + 1;
}
float sineIn(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float sineOut(float t) {
  return std::sin(t * kPi / 2);
}
float expoIn(float t) {
  // The power alone would give 1/1024 at t = 0, so the start is set to exactly 0; expoOut does the
  // same for its end.
  return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float expoOut(float t) {
  return t >= 1 ? 1 : -std::pow(2.0f, -10 * t) + 1;
}
float circIn(float t) {
  // Needs t no greater than 1, or the root's argument turns negative and the result is NaN.
  return -(std::sqrt(1 - t * t) - 1);
}
float circOut(float t) {
  t -= 1;
  return std::sqrt(1 - t * t);
}

// Plays In at double speed over the first half and Out over the second, each scaled to half
// height, so they meet at 0.5. With the quad pair, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
template <Curve In, Curve Out>
float inOut(float t) {
  float t2 = 2 * t;
  return t2 < 1 ? In(t2) / 2 : 0.5f + Out(t2 - 1) / 2;
}

float linear(float t) {
  return t;
}
float spring(float t) {
  // The power factor fades the swing to nothing at t = 1, where the result is exactly 1; a t above
  // 1 would make it NaN.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
         (1 + 1.2f * (1 - t));
}

float bounceOut(float t) {
  // Four parabolas that meet at 1: k is 2.75 squared, so the first reaches 1 at t = 1/2.75. The
  // later ones dip to 0.75, 0.9375 and 0.984375, each shift of t centring its arc on the dip.
  constexpr float k = 7.5625f;
  if (t < 1 / 2.75f) return k * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}
float bounceIn(float t) {
  return 1 - bounceOut(1 - t);
}
float bounceInOut(float t) {
  return t < 0.5f ? bounceIn(2 * t) / 2 : bounceOut(2 * t - 1) / 2 + 0.5f;
}

// Sets how far the back curves overshoot: backIn(0.5) is about -0.088 and backOut(0.5) about
// 1.088.
constexpr float kBack = 1.70158f;
float backIn(float t) {
  return t * t * ((kBack + 1) * t - kBack);
}
float backOut(float t) {
  float u = t - 1;
  return u * u * ((kBack + 1) * u + kBack) + 1;
}
float backInOut(float t) {
  constexpr float s = kBack * 1.525f;
  float t2 = 2 * t;
  if (t2 < 1) return t2 * t2 * ((s + 1) * t2 - s) / 2;
  t2 -= 2;
  return (t2 * t2 * ((s + 1) * t2 + s) + 2) / 2;
}

// A quarter period's shift puts the sine at -1 when t = 0, so elasticOut starts from 0 without a
// jump.
constexpr float kPeriod = 0.3f, kShift = kPeriod / 4;
float elasticOut(float t) {
  if (t <= 0) return 0;
  // The decayed swing is still about 0.0005 away from 1 here, so the end is set exactly.
  if (t >= 1) return 1;
  return std::pow(2.0f, -10 * t) * std::sin((t - kShift) * 2 * kPi / kPeriod) + 1;
}
float elasticIn(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float u = t - 1;
  return -(std::pow(2.0f, 10 * u) * std::sin((u - kShift) * 2 * kPi / kPeriod));
}
float elasticInOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? elasticIn(2 * t) / 2 : 0.5f + elasticOut(2 * t - 1) / 2;
}
float punch(float t) {
  // Both ends are 0, so a punched value comes back to where it started.
  if (t <= 0 || t >= 1) return 0;
  return std::pow(2.0f, -10 * t) * std::sin(t * 2 * kPi / 0.3f);
}

struct Entry {
  std::string_view name;
  Curve f;
};
// Indexed by the enum's value, so the rows must stay in the order of Ease; a row missing at the
// end would leave a null function.
constexpr std::array<Entry, kEaseCount> kCurves{{
    {"easeInQuad", quadIn},
    {"easeOutQuad", quadOut},
    {"easeInOutQuad", inOut<quadIn, quadOut>},
    {"easeInCubic", cubicIn},
    {"easeOutCubic", cubicOut},
    {"easeInOutCubic", inOut<cubicIn, cubicOut>},
    {"easeInQuart", quartIn},
    {"easeOutQuart", quartOut},
    {"easeInOutQuart", inOut<quartIn, quartOut>},
    {"easeInQuint", quintIn},
    {"easeOutQuint", quintOut},
    {"easeInOutQuint", inOut<quintIn, quintOut>},
    {"easeInSine", sineIn},
    {"easeOutSine", sineOut},
    {"easeInOutSine", inOut<sineIn, sineOut>},
    {"easeInExpo", expoIn},
    {"easeOutExpo", expoOut},
    {"easeInOutExpo", inOut<expoIn, expoOut>},
    {"easeInCirc", circIn},
    {"easeOutCirc", circOut},
    {"easeInOutCirc", inOut<circIn, circOut>},
    {"linear", linear},
    {"spring", spring},
    {"easeInBounce", bounceIn},
    {"easeOutBounce", bounceOut},
    {"easeInOutBounce", bounceInOut},
    {"easeInBack", backIn},
    {"easeOutBack", backOut},
    {"easeInOutBack", backInOut},
    {"easeInElastic", elasticIn},
    {"easeOutElastic", elasticOut},
    {"easeInOutElastic", elasticInOut},
    {"punch", punch},
}};

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for negative char values other than EOF.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Neither e nor t is checked: e must be one of the enumerators.
float applyEase(Ease e, float t) {
  return kCurves[static_cast<int>(e)].f(t);
}
std::string_view easeName(Ease e) {
  return kCurves[static_cast<int>(e)].name;
}
std::optional<Ease> easeByName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (equalsNoCase(kCurves[i].name, name)) return static_cast<Ease>(i);
  // An unknown or empty name matches no row.
  return std::nullopt;
}

}  // namespace pw
