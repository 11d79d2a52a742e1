#pragma once
// Stickers. Every press puts the sticker layer onto the carried bicycle.
#include "frame/step_scene.h"

class s12 final : public StepScene {
  PW_BEHAVIOUR(s12)
 protected:
  // Until its choices are built, the scene shows its "next" button at once.
  void setUp() override {
    flourish({.x = 1.954155f, .y = 1.148917f, .sound = "slidesound", .particles = {}});
  }
  std::string nextScene() const override { return "Scene13"; }
  void onButtonDown() override;
};
