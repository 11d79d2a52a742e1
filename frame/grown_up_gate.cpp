/*
 * Holds back one named call until the digits asked for are tapped in order. ask() stores the
 * target and the member name, draws the answer and shows the panel; Digit() checks each tap and,
 * after the last right one, closes the panel and makes the call. Wrong taps from Digit() and
 * update() both end in wrong(), which restarts the typing or shuts the gate. Whether a question is
 * open is read from the panel's active state, not from a flag of its own.
 */
#include "frame/grown_up_gate.h"

#include <algorithm>
#include <array>

#include "frame/touch_button.h"
#include "platform/engine.h"

void GrownUpGate::start() {
  if (pw::SceneObject* p = engine().get(panel)) p->setActive(false);
}

void GrownUpGate::ask(pw::ObjectId target, pw::CallName member) {
  pw::SceneObject* p = engine().get(panel);
  if (!p || engine().clock().gameTime < shutUntil_) return;
  target_ = target;
  member_ = std::string(member.name());
  // Three different digits, so that no button has to be tapped twice.
  std::array<int, 10> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A partial shuffle: place i swaps with a place from i to 9, so no digit is drawn twice. Draws
  // of 7, 7 and 2 give the answer 7, 0, 2.
  for (int i = 0; i < kDigits; ++i) std::swap(digits[i], digits[engine().random().rangeInt(i, 10)]);
  std::copy_n(digits.begin(), kDigits, answer_.begin());
  typed_ = 0;
  wrongInARow_ = 0;
  if (pw::SceneObject* q = engine().get(question); q && q->text) {
    const pw::Texts& texts = engine().texts();
    std::string words;
    for (int d : answer_) {
      if (!words.empty()) words += ", ";
      words += texts.get("digit." + std::to_string(d));
    }
    std::string ask(texts.get("gate.ask"));
    if (const std::size_t at = ask.find("{digits}"); at != std::string::npos)
      ask.replace(at, 8, words);
    q->text->text = ask;
  }
  showProgress();
  p->setActive(true);
}

bool GrownUpGate::asking() const {
  const pw::SceneObject* p = engine().get(panel);
  return p && p->activeSelf();
}

void GrownUpGate::Close() {
  if (pw::SceneObject* p = engine().get(panel)) p->setActive(false);
  member_.clear();
}

void GrownUpGate::Digit(int number) {
  if (!asking()) return;
  // typed_ is below kDigits here, because the last right digit closes the panel and asking() then
  // turns taps away.
  if (number % 10 != answer_[typed_]) return wrong();
  if (++typed_ < kDigits) return showProgress();
  // Copied first, as Close() clears member_. The panel is already down when the call runs.
  const pw::ObjectId target = target_;
  const std::string member = member_;
  Close();
  engine().call(target, member);
}

void GrownUpGate::wrong() {
  typed_ = 0;
  showProgress();
  // Right digits in between do not lower this count; ask() clears it.
  if (++wrongInARow_ < kWrongAnswers) return;
  Close();
  // Closed at 100 s of game time, the gate ignores ask() until 160 s.
  shutUntil_ = engine().clock().gameTime + kShutSeconds;
}

// The gate's own panel and what lies on it, but not its buttons, which answer for
// themselves; the exit question in front of the gate takes its own presses.
bool GrownUpGate::onGate(const pw::SceneObject* hit) const {
  if (!hit || hit->behaviour<TouchButton>()) return false;
  for (const pw::SceneObject* o = hit; o; o = o->parent())
    if (o->id() == panel) return true;
  return false;
}

void GrownUpGate::update() {
  if (!asking()) return;
  const pw::Input& in = engine().input();
  if (in.pressedThisFrame && onGate(engine().pick(in.pointer))) wrong();
}

void GrownUpGate::showProgress() const {
  pw::SceneObject* p = engine().get(progress);
  if (!p || !p->text) return;
  std::string shown;
  for (int i = 0; i < kDigits; ++i) {
    if (i) shown += "  ";
    // Digits already tapped equal the answer so far, so they are read from it: 7 tapped of 7, 2, 5
    // shows "7  _  _".
    shown += i < typed_ ? std::to_string(answer_[i]) : "_";
  }
  p->text->text = shown;
}
