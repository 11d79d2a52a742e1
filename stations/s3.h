#pragma once
// Mould filling.
#include "frame/step_scene.h"

class s3 final : public StepScene {
  PW_BEHAVIOUR(s3)
 protected:
  std::string nextScene() const override { return "Scene4"; }
};
