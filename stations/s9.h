#pragma once
// The last assembly station; its activity comes with the drilling machine.
#include "frame/step_scene.h"

class s9 final : public StepScene {
  PW_BEHAVIOUR(s9)
 protected:
  std::string nextScene() const override { return "Scene10"; }
};
