#pragma once
// Metal casting: three containers of metal are dragged onto the cooker and poured in, the
// melt rises and glows, and the lever lets it out.
#include "frame/step_scene.h"

class s2 final : public StepScene {
  PW_BEHAVIOUR(s2)
 public:
  const pw::Callable* findCall(std::string_view name) const override;

  void itemmove();
  void itemD();
  void moveitem();
  void dropmetal();
  void itemrotate();
  void itemout();
  pw::Task defaultitem();
  pw::Task liver();
  void endscene();
  void showad() {}

 protected:
  void setUp() override;
  std::string nextScene() const override { return "Scene3"; }

 private:
  void enableLever(bool on);

  int counter = 0;  // loads poured so far
};
