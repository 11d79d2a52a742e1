#pragma once
// Paint. Every press puts the paint layer onto the carried bicycle.
#include "frame/step_scene.h"

class s11 final : public StepScene {
  PW_BEHAVIOUR(s11)
 protected:
  std::string nextScene() const override { return "Scene12"; }
  void onButtonDown() override;
  void beforeNext() override;
};
