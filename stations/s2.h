#pragma once
// Metal casting: three containers of metal are dragged onto the cooker and poured in, the
// melt rises and glows, and the lever lets it out.
#include "frame/step_scene.h"

class s2 final : public StepScene {
  PW_BEHAVIOUR(s2, StepScene)
 public:
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{
        pw::member<&s2::itemmove>("itemmove"),       pw::member<&s2::itemD>("itemD"),
        pw::member<&s2::moveitem>("moveitem"),       pw::member<&s2::dropmetal>("dropmetal"),
        pw::member<&s2::itemrotate>("itemrotate"),   pw::member<&s2::itemout>("itemout"),
        pw::member<&s2::defaultitem>("defaultitem"), pw::member<&s2::liver>("liver"),
        pw::member<&s2::endscene>("endscene"),       pw::member<&s2::showad>("showad")};
  }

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
  int counter = 0;  // loads poured so far
};
