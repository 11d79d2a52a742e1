#pragma once
// Tyre choice. Every press lifts the bicycle out of its stand, so that it can be carried on.
#include "frame/step_scene.h"

class s10 final : public StepScene {
  PW_BEHAVIOUR(s10)
 protected:
  std::string nextScene() const override { return "Scene11"; }
  void onButtonDown() override;
  void beforeNext() override;
};
