#pragma once
// Taking the parts out.
#include "frame/step_scene.h"

class s5 final : public StepScene {
  PW_BEHAVIOUR(s5)
 protected:
  // Until its activity is built, the station shows its "next" button at once.
  void setUp() override { flourish({.x = 4.043739f, .y = 1.172044f, .particles = allBursts()}); }
  std::string nextScene() const override { return "Scene6"; }
};
