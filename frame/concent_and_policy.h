#pragma once
// The privacy popup's answers: acceptance records consent settings, starts advertising
// and brings the menu in.
#include "platform/behaviour.h"

class ConcentAndPolicy final : public pw::Behaviour {
  PW_BEHAVIOUR(ConcentAndPolicy)
 public:
  pw::ObjectId privacyPanel;
  pw::ObjectId mainme;  // the object carrying the menu controller

  void ShowPrivacy();
  void PrivacyOkay();

  const pw::Callable* findCall(std::string_view name) const override;
  const pw::Field* findField(std::string_view name) const override;
};
