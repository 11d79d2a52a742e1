#pragma once
// The third assembly station with its puzzle; its activity comes later.
#include "frame/step_scene.h"

class s8 final : public StepScene {
  PW_BEHAVIOUR(s8)
 protected:
  // Until its activity is built, the station shows its "next" button at once.
  void setUp() override { flourish({.x = 3.21f, .y = -0.4f, .particles = allBursts()}); }
  std::string nextScene() const override { return "Scene9"; }
};
