#pragma once
// The exit question: the back key brings the dialog in, yes quits, no sends it away.
#include <array>

#include "platform/scene/behaviour.h"

class ExitDialog final : public pw::Behaviour {
  PW_BEHAVIOUR(ExitDialog, pw::Behaviour)
 public:
  void update() override;
  void BtnYes();
  void BtnNo();
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&ExitDialog::BtnYes>("BtnYes"),
                      pw::member<&ExitDialog::BtnNo>("BtnNo")};
  }

 private:
  void coverWhileShown();
  float parkedWidth_ = -1;  // the blocker's width in the scene data, read once
};
