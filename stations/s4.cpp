#include "stations/s4.h"

#include <array>

#include "platform/engine.h"

namespace {

constexpr float kFormY = -2.92f;
constexpr pw::Vec3 kFormStart{-6.61f, kFormY, -1};
constexpr float kFadeStep = 0.03f;
constexpr double kFadeWait = 0.1;
constexpr int kForms = 3;

}  // namespace

const pw::Callable* s4::findCall(std::string_view name) const {
  if (const pw::Callable* c = pw::findOwnCall<s4>(name)) return c;
  return StepScene::findCall(name);
}

void s4::moveitem() {
  pw::SceneObject* form = find("empty");
  if (!form) return;
  engine().tweens().start(pw::TweenRequest::move(form->id())
                              .x(0.09f)
                              .y(kFormY)
                              .time(2.5f)
                              .ease(pw::Ease::linear)
                              .then(pw::call<&s4::frezeitem>(), objectId()));
  if (pw::SceneObject* belt = find("move")) belt->playAnimation();
}

void s4::frezeitem() {
  pw::SceneObject* belt = find("move");
  if (!belt) return;
  belt->stopAnimation();
  pw::SceneObject* mist = find("coolpar");
  if (!mist) return;
  mist->playParticles();
  pw::SceneObject* hiss = find("frezesound");
  if (!hiss) return;
  hiss->playAudio();
  startSequence(cooled());
}

pw::Task s4::cooled() {
  co_await wait(kFadeWait);
  for (;;) {
    pw::SceneObject* look = find("cooled");
    if (!look || !look->sprite) co_return;
    const float alpha = look->sprite->tint.a;
    if (alpha >= 1) break;
    look->setTint(pw::white(alpha + kFadeStep));
    co_await wait(kFadeWait);
  }
  pw::SceneObject* mist = find("coolpar");
  if (!mist) co_return;
  mist->stopParticles();
  pw::SceneObject* hiss = find("frezesound");
  if (!hiss) co_return;
  hiss->stopAudio();
  pw::SceneObject* form = find("empty");
  if (!form) co_return;
  engine().tweens().start(pw::TweenRequest::move(form->id())
                              .x(6.53f)
                              .y(kFormY)
                              .time(1.5f)
                              .ease(pw::Ease::linear)
                              .then(pw::call<&s4::resetitem>(), objectId()));
  pw::SceneObject* belt = find("move");
  if (!belt) co_return;
  belt->playAnimation();
  fixEffect({"fixpar1"});
}

void s4::resetitem() {
  ++counter;
  pw::SceneObject* belt = find("move");
  if (!belt) return;
  belt->stopAnimation();
  pw::SceneObject* form = find("empty");
  if (!form) return;
  form->localPosition = kFormStart;
  pw::SceneObject* look = find("cooled");
  if (!look) return;
  look->setTint(pw::white(0));
  if (counter < kForms)
    moveitem();
  else if (counter == kForms)
    flourish({.x = 4.019166f, .y = -0.99f, .particles = allBursts()});
}
