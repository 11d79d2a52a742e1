#pragma once
// The finale: the finished bicycle; home and retry end the carried bicycle's trip.
#include "frame/step_scene.h"

class s13 final : public StepScene {
  PW_BEHAVIOUR(s13)
 public:
  void home();
  void retry();
  const pw::Callable* findCall(std::string_view name) const override;
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s13::home>("home"), pw::member<&s13::retry>("retry")};
  }

 protected:
  std::string nextScene() const override { return "Scene1"; }
};
