#pragma once
// The grown-up gate before anything that leaves the game or changes a setting: a parent
// holds its button for three seconds, which a child's taps and short presses never do.
// The hold starts over whenever the finger lets go or slides off the button, and a press
// that began elsewhere does not count when it slides onto it.
#include <string>

#include "platform/scene/behaviour.h"

class GrownUpGate final : public pw::Behaviour {
  PW_BEHAVIOUR(GrownUpGate)
 public:
  pw::ObjectId panel;       // shown while the gate asks; it covers the scene behind
  pw::ObjectId holdButton;  // held to pass
  pw::ObjectId progress;    // a fill showing how much of the hold is done

  static constexpr double kHoldSeconds = 3;

  // Shows the gate; passing it sends the named call to the target.
  void ask(pw::ObjectId target, pw::CallName member);
  bool asking() const;
  // The panel's close button: the gate goes away and nothing is called.
  void Close();

  void start() override;
  void update() override;

  const pw::Callable* findCall(std::string_view name) const override;
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() { return std::array{pw::member<&GrownUpGate::Close>("Close")}; }
  const pw::Field* findField(std::string_view name) const override;

 private:
  void showProgress() const;

  pw::ObjectId target_;
  std::string member_;
  bool holding_ = false;
  double held_ = 0;
};
