#pragma once
// The privacy popup's answers: acceptance records consent settings, starts advertising
// and brings the menu in; closing it unaccepted brings in a menu that no logo brings.
#include "platform/scene/behaviour.h"

class ConcentAndPolicy final : public pw::Behaviour {
  PW_BEHAVIOUR(ConcentAndPolicy, pw::Behaviour)
 public:
  pw::ObjectId privacyPanel;
  pw::ObjectId mainme;  // the object carrying the menu controller

  void ShowPrivacy();
  void PrivacyOkay();

  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&ConcentAndPolicy::ShowPrivacy>("ShowPrivacy"),
                      pw::member<&ConcentAndPolicy::PrivacyOkay>("PrivacyOkay")};
  }
  static constexpr auto fieldTable() {
    return std::array{pw::field<&ConcentAndPolicy::privacyPanel>("privacyPanel"),
                      pw::field<&ConcentAndPolicy::mainme>("mainme")};
  }
};
