#pragma once
// Paint. Every press puts the paint layer onto the carried bicycle.
#include "frame/step_scene.h"

class s11 final : public StepScene {
  PW_BEHAVIOUR(s11)
 protected:
  // Until its choices are built, the scene shows its "next" button at once.
  void setUp() override {
    flourish({.x = 1.954155f, .y = 1.148917f, .sound = "slidesound", .particles = {}});
  }
  std::string nextScene() const override { return "Scene12"; }
  void onButtonDown() override;
  void beforeNext() override;
};
