#pragma once
// The first assembly station; its activity comes with the drilling machine.
#include "frame/step_scene.h"

class s6 final : public StepScene {
  PW_BEHAVIOUR(s6)
 protected:
  std::string nextScene() const override { return "Scene7"; }
};
