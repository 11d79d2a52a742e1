#pragma once
// Paint: four paint buttons bounce into a column; a tap wipes the new colour across the
// bicycle's frame. The paint layer hangs in the carried bicycle from the first press on,
// so the colour it shows when the scene is left travels on.
#include "frame/step_scene.h"

class s11 final : public StepScene {
  PW_BEHAVIOUR(s11, StepScene)
 public:
  void objbtn();
  void paint(int num);
  void previouscolor();

  static constexpr auto callTable() {
    return std::array{pw::member<&s11::objbtn>("objbtn"), pw::member<&s11::paint>("paint"),
                      pw::member<&s11::previouscolor>("previouscolor")};
  }

 protected:
  void setUp() override;
  std::string nextScene() const override { return "Scene12"; }
  void onButtonDown() override;
  void beforeNext() override;

 private:
  // Every paint button pressable or not; while one is not, its wobble holds still.
  void paintButtons(bool live);

  int id = 0;  // the colour last wiped in
};
