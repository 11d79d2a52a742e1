#pragma once
// Stickers: ten stickers on a strip of two pages, turned by "up" and "down"; a tap puts
// that sticker on the bicycle at its own spot, a later tap replaces it. The sticker hangs
// in the carried bicycle from the first press on.
#include "frame/step_scene.h"

class s12 final : public StepScene {
  PW_BEHAVIOUR(s12, StepScene)
 public:
  void up();
  void nextBtnfalse();
  void down();
  void backBtnfalse();
  void sticker(int num);

  static constexpr auto callTable() {
    return std::array{pw::member<&s12::up>("up"), pw::member<&s12::nextBtnfalse>("nextBtnfalse"),
                      pw::member<&s12::down>("down"),
                      pw::member<&s12::backBtnfalse>("backBtnfalse"),
                      pw::member<&s12::sticker>("sticker")};
  }

 protected:
  void setUp() override;
  std::string nextScene() const override { return "Scene13"; }
  void onButtonDown() override;

 private:
  // Turns the strip by one page: -1 forward (it moves down), +1 back.
  void turnStrip(int pages, pw::CallName then);
  // A paging button bright or dim.
  void brighten(std::string_view button, bool bright);
};
