#pragma once
// The first assembly station; its activity comes with the drilling machine.
#include "frame/step_scene.h"

class s6 final : public StepScene {
  PW_BEHAVIOUR(s6)
 protected:
  // Until its activity is built, the station shows its "next" button at once.
  void setUp() override { flourish({.x = 3.21f, .y = -0.4f, .particles = allBursts()}); }
  std::string nextScene() const override { return "Scene7"; }
};
