#pragma once
// Tyre choice: three tyre buttons spring into a column; a tap puts that tyre on the
// bicycle with a half turn. Every press lifts the bicycle off its stand, so that it can be
// carried on to the paint scene.
#include "frame/step_scene.h"

class s10 final : public StepScene {
  PW_BEHAVIOUR(s10, StepScene)
 public:
  void objbtn();
  void tyre(int num);
  void resetrot();

  static constexpr auto callTable() {
    return std::array{pw::member<&s10::objbtn>("objbtn"), pw::member<&s10::tyre>("tyre"),
                      pw::member<&s10::resetrot>("resetrot")};
  }

 protected:
  void setUp() override;
  std::string nextScene() const override { return "Scene11"; }
  void onButtonDown() override;
  void beforeNext() override;
};
