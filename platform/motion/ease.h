#pragma once
// The tween service's ease curves, in their fixed numeric order 0 to 32.
#include <optional>
#include <string_view>

namespace pw {

enum class Ease {
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};
constexpr int kEaseCount = 33;

// f(t) for t in [0, 1]; value = start + (target - start) * f(t).
float applyEase(Ease e, float t);
std::string_view easeName(Ease e);
std::optional<Ease> easeByName(std::string_view name);  // case-insensitive

}  // namespace pw
