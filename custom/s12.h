#pragma once
// Stickers. Every press puts the sticker layer onto the carried bicycle.
#include "frame/step_scene.h"

class s12 final : public StepScene {
  PW_BEHAVIOUR(s12)
 protected:
  std::string nextScene() const override { return "Scene13"; }
  void onButtonDown() override;
};
