#pragma once
// The grown-up gate before anything that leaves the game or changes a setting. It asks, in
// the parent's language, for three digits written as words ("tap seven, two, five"), and
// shows the digits 0 to 9 on big buttons: a parent answers at a glance, a child who cannot
// read yet cannot. Each time it opens it asks something new. A tap anywhere else on the
// gate, or on a wrong digit, is a wrong answer and starts over; three wrong answers in a
// row close it, and then it stays shut for a minute, so that a child tapping at random
// gets very few tries at all.
#include <array>
#include <string>

#include "platform/scene/behaviour.h"

class GrownUpGate final : public pw::Behaviour {
  PW_BEHAVIOUR(GrownUpGate, pw::Behaviour)
 public:
  pw::ObjectId panel;     // shown while the gate asks; it covers the scene behind
  pw::ObjectId question;  // the text that asks
  pw::ObjectId progress;  // the text that shows the digits tapped so far

  static constexpr int kDigits = 3;
  static constexpr int kWrongAnswers = 3;  // in a row: the gate closes
  static constexpr double kShutSeconds = 60;

  // Shows the gate with a new question; passing it sends the named call to the target.
  // Nothing happens while the gate stays shut after wrong answers.
  void ask(pw::ObjectId target, pw::CallName member);
  bool asking() const;
  // The panel's close button: the gate goes away and nothing is called.
  void Close();
  // A digit button: its button number is the digit, 10 standing for 0 (0 would call
  // without an argument).
  void Digit(int number);
  // What the gate asks for now.
  const std::array<int, kDigits>& answer() const { return answer_; }

  void start() override;
  void update() override;

  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&GrownUpGate::Close>("Close"),
                      pw::member<&GrownUpGate::Digit>("Digit")};
  }
  static constexpr auto fieldTable() {
    return std::array{pw::field<&GrownUpGate::panel>("panel"),
                      pw::field<&GrownUpGate::question>("question"),
                      pw::field<&GrownUpGate::progress>("progress")};
  }

 private:
  void wrong();
  void showProgress() const;
  bool onGate(const pw::SceneObject* hit) const;

  pw::ObjectId target_;
  std::string member_;
  std::array<int, kDigits> answer_{};
  int typed_ = 0;
  int wrongInARow_ = 0;
  double shutUntil_ = -1;
};
