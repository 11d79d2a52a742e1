#pragma once
// The two-phase wobble: a first scale leg to (a, b) whose completion starts the endless
// swing between (b, a) and (a, b), 0.8 s per leg; the swing replaces the first tween.
#include "platform/motion/ease.h"
#include "platform/scene/behaviour.h"

class WobbleEffect : public pw::Behaviour {
  PW_TABLES(WobbleEffect, pw::Behaviour)
 public:
  void start() override;
  void scaleeffect();
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&WobbleEffect::scaleeffect>("scaleeffect")};
  }

 protected:
  struct Shape {
    float a, b, firstLeg;
    pw::Ease ease;
  };
  virtual Shape shape() const = 0;
};

class jellyeffect final : public WobbleEffect {
  PW_BEHAVIOUR(jellyeffect, WobbleEffect)
  Shape shape() const override { return {0.9f, 1.0f, 0.3f, pw::Ease::easeOutElastic}; }
};

class tyreeffect final : public WobbleEffect {
  PW_BEHAVIOUR(tyreeffect, WobbleEffect)
  Shape shape() const override { return {0.7f, 0.9f, 0.3f, pw::Ease::easeOutElastic}; }
};

class scale2 final : public WobbleEffect {
  PW_BEHAVIOUR(scale2, WobbleEffect)
  Shape shape() const override { return {0.85f, 1.0f, 0.8f, pw::Ease::spring}; }
};
