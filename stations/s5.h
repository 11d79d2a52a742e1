#pragma once
// Taking the parts out.
#include "frame/step_scene.h"

class s5 final : public StepScene {
  PW_BEHAVIOUR(s5)
 protected:
  std::string nextScene() const override { return "Scene6"; }
};
