#pragma once
// The maker's logo on the first menu of a process: three words pop up one after the
// other, the hat hops, then the menu panel comes down and the menu objects come in. Each
// step's motion names the next.
#include "platform/scene/behaviour.h"

class Logo final : public pw::Behaviour {
  PW_BEHAVIOUR(Logo)
 public:
  void StartLogo();
  void ScaleTazo();
  void ScaleQuorvan();
  void AnimHat();
  void LoadNextObject();
  void StartMenu();

  const pw::Callable* findCall(std::string_view name) const override;
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&Logo::StartLogo>("StartLogo"),
                      pw::member<&Logo::ScaleTazo>("ScaleTazo"),
                      pw::member<&Logo::ScaleQuorvan>("ScaleQuorvan"),
                      pw::member<&Logo::AnimHat>("AnimHat"),
                      pw::member<&Logo::LoadNextObject>("LoadNextObject"),
                      pw::member<&Logo::StartMenu>("StartMenu")};
  }

 private:
  void popWord(const char* word, pw::CallName then);
};
