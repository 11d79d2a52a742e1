#pragma once
// The exit question: the back key brings the dialog in, yes quits, no sends it away.
#include "platform/behaviour.h"

class ExitDialog final : public pw::Behaviour {
  PW_BEHAVIOUR(ExitDialog)
 public:
  void update() override;
  void BtnYes();
  void BtnNo();
  const pw::Callable* findCall(std::string_view name) const override;
};
