#pragma once
// Cooling.
#include "frame/step_scene.h"

class s4 final : public StepScene {
  PW_BEHAVIOUR(s4)
 protected:
  std::string nextScene() const override { return "Scene5"; }
};
