#pragma once
// Hides and shows the sprite at random moments, each wait up to a second.
#include "platform/scene/behaviour.h"

class BlinkEffect final : public pw::Behaviour {
  PW_BEHAVIOUR(BlinkEffect, pw::Behaviour)
 public:
  void start() override { startSequence(blinkEffect()); }
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&BlinkEffect::blinkEffect>("blinkEffect")};
  }
  pw::Task blinkEffect();

 private:
  float time = 0;  // the random wait last drawn
};
