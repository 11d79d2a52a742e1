#pragma once
// Metal casting.
#include "frame/step_scene.h"

class s2 final : public StepScene {
  PW_BEHAVIOUR(s2)
 protected:
  std::string nextScene() const override { return "Scene3"; }
};
