#pragma once
// The second assembly station; its activity comes with the drilling machine.
#include "frame/step_scene.h"

class s7 final : public StepScene {
  PW_BEHAVIOUR(s7)
 protected:
  std::string nextScene() const override { return "Scene8"; }
};
