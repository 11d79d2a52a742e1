#pragma once
// Tyre choice. Every press lifts the bicycle out of its stand, so that it can be carried on.
#include "frame/step_scene.h"

class s10 final : public StepScene {
  PW_BEHAVIOUR(s10)
 protected:
  // Until its choices are built, the scene shows its "next" button at once.
  void setUp() override {
    flourish({.x = 1.954155f, .y = 1.148917f, .sound = "slidesound", .particles = {}});
  }
  std::string nextScene() const override { return "Scene11"; }
  void onButtonDown() override;
  void beforeNext() override;
};
