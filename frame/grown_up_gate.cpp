#include "frame/grown_up_gate.h"

#include <array>

#include "platform/engine.h"

const pw::Callable* GrownUpGate::findCall(std::string_view name) const {
  return pw::findOwnCall<GrownUpGate>(name);
}

const pw::Field* GrownUpGate::findField(std::string_view name) const {
  static constexpr std::array kFields{pw::field<&GrownUpGate::panel>("panel"),
                                      pw::field<&GrownUpGate::holdButton>("holdButton"),
                                      pw::field<&GrownUpGate::progress>("progress")};
  return pw::lookupField(kFields, name);
}

void GrownUpGate::start() {
  if (pw::SceneObject* p = engine().get(panel)) p->setActive(false);
}

void GrownUpGate::ask(pw::ObjectId target, pw::CallName member) {
  pw::SceneObject* p = engine().get(panel);
  if (!p) return;
  target_ = target;
  member_ = std::string(member.name());
  holding_ = false;
  held_ = 0;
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

void GrownUpGate::update() {
  if (!asking()) return;
  const pw::Input& in = engine().input();
  // Only the button nearest under the finger counts, so the exit question in front of the
  // gate takes its own presses.
  const pw::SceneObject* hit = in.pointerDown ? engine().pick(in.pointer) : nullptr;
  const bool onButton = hit && hit->id() == holdButton;
  if (in.pressedThisFrame) holding_ = onButton;
  if (!onButton) holding_ = false;
  held_ = holding_ ? held_ + engine().clock().frameTime : 0;
  showProgress();
  if (held_ + 1e-9 < kHoldSeconds) return;
  const pw::ObjectId target = target_;
  const std::string member = member_;
  Close();
  engine().call(target, member);
}

void GrownUpGate::showProgress() const {
  if (pw::SceneObject* p = engine().get(progress); p && p->fill)
    p->fill->setAmount(static_cast<float>(held_ / kHoldSeconds));
}
