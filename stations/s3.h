#pragma once
// Mould filling.
#include "frame/step_scene.h"

class s3 final : public StepScene {
  PW_BEHAVIOUR(s3)
 protected:
  // Until its activity is built, the station shows its "next" button at once.
  void setUp() override { flourish({.x = 4.019166f, .y = -0.99f, .particles = allBursts()}); }
  std::string nextScene() const override { return "Scene4"; }
};
