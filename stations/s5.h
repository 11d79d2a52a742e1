#pragma once
// Taking the parts out: three times a form springs in, the child taps it, the part jumps
// out and is dragged onto the rack; after the third part the station is done.
#include "frame/step_scene.h"

class s5 final : public StepScene {
  PW_BEHAVIOUR(s5, StepScene)
 public:
  static inline int counter = 0;  // parts placed; the drag controller counts the drops

  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s5::itemmove>("itemmove"), pw::member<&s5::objbtn>("objbtn"),
                      pw::member<&s5::obj>("obj"), pw::member<&s5::itemD>("itemD"),
                      pw::member<&s5::reset>("reset")};
  }

  void itemmove();
  void objbtn();
  void obj();
  void itemD();
  void reset();

 protected:
  void setUp() override;
  std::string nextScene() const override { return "Scene6"; }
};
