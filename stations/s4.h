#pragma once
// Cooling.
#include "frame/step_scene.h"

class s4 final : public StepScene {
  PW_BEHAVIOUR(s4)
 protected:
  // Until its activity is built, the station shows its "next" button at once.
  void setUp() override { flourish({.x = 4.019166f, .y = -0.99f, .particles = allBursts()}); }
  std::string nextScene() const override { return "Scene5"; }
};
