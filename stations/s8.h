#pragma once
// The third assembly station with its puzzle; its activity comes later.
#include "frame/step_scene.h"

class s8 final : public StepScene {
  PW_BEHAVIOUR(s8)
 protected:
  std::string nextScene() const override { return "Scene9"; }
};
