#pragma once
// The maker's logo on the first menu of a process: three words pop up one after the
// other, the hat hops, then the menu panel comes down and the menu objects come in. Each
// step's motion names the next. The logo card, with the words and the hat on it, shows
// only while the logo plays, above the menu, which arrives behind it.
#include "platform/scene/behaviour.h"

class Logo final : public pw::Behaviour {
  PW_BEHAVIOUR(Logo, pw::Behaviour)
 public:
  void StartLogo();
  void ScaleTazo();
  void ScaleQuorvan();
  void AnimHat();
  void LoadNextObject();
  void StartMenu();
  void HideCard();

  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&Logo::StartLogo>("StartLogo"),
                      pw::member<&Logo::ScaleTazo>("ScaleTazo"),
                      pw::member<&Logo::ScaleQuorvan>("ScaleQuorvan"),
                      pw::member<&Logo::AnimHat>("AnimHat"),
                      pw::member<&Logo::LoadNextObject>("LoadNextObject"),
                      pw::member<&Logo::StartMenu>("StartMenu"),
                      pw::member<&Logo::HideCard>("HideCard")};
  }

 private:
  void popWord(const char* word, pw::CallName then);
};
