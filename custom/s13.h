#pragma once
// The finale: the finished bicycle, smaller, beside a boy; the headline springs in and
// pulses while the celebration plays. Home and retry end the carried bicycle's trip.
#include "frame/step_scene.h"

class s13 final : public StepScene {
  PW_BEHAVIOUR(s13, StepScene)
 public:
  void btn();
  void btneffect();
  void home();
  void retry();
  void rateus() {}

  static constexpr auto callTable() {
    return std::array{pw::member<&s13::btn>("btn"), pw::member<&s13::btneffect>("btneffect"),
                      pw::member<&s13::home>("home"), pw::member<&s13::retry>("retry"),
                      pw::member<&s13::rateus>("rateus")};
  }

 protected:
  void setUp() override;
  std::string nextScene() const override { return "Scene1"; }
};
