#pragma once
// Metal casting.
#include "frame/step_scene.h"

class s2 final : public StepScene {
  PW_BEHAVIOUR(s2)
 protected:
  // Until its activity is built, the station shows its "next" button at once.
  void setUp() override { flourish({.x = 4.019166f, .y = -2.725781f, .particles = allBursts()}); }
  std::string nextScene() const override { return "Scene3"; }
};
