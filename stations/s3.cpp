#include "stations/s3.h"

#include <array>

#include "effects/wobble_effects.h"
#include "frame/touch_button.h"
#include "platform/engine.h"

namespace {

constexpr float kFormY = -2.009375f;
constexpr pw::Vec3 kFormStart{-6.61f, kFormY, -1};
constexpr float kMaskX = 0.001687914f;
constexpr pw::Vec3 kMaskLow{kMaskX, 0.01151538f, 1};
constexpr int kForms = 3;

}  // namespace

const pw::Callable* s3::findCall(std::string_view name) const {
  if (const pw::Callable* c = pw::findOwnCall<s3>(name)) return c;
  return StepScene::findCall(name);
}

bool s3::leverPressable(bool on) {
  pw::SceneObject* lever = find("liver");
  TouchButton* button = lever ? lever->behaviour<TouchButton>() : nullptr;
  if (!button) return false;
  button->setEnabled(on);
  return true;
}

void s3::moveitem() {
  pw::SceneObject* form = find("empty");
  if (!form) return;
  engine().tweens().start(pw::TweenRequest::move(form->id())
                              .x(0.09f)
                              .y(kFormY)
                              .time(2.5f)
                              .ease(pw::Ease::linear)
                              .then(pw::call<&s3::liverbtn>(), objectId()));
  if (!leverPressable(false)) return;
  if (pw::SceneObject* belt = find("move")) belt->playAnimation();
}

void s3::liverbtn() {
  pw::SceneObject* belt = find("move");
  if (!belt) return;
  belt->stopAnimation();
  if (!leverPressable(true)) return;
  find("liver")->addBehaviour<jellyeffect>();
}

pw::Task s3::liver() {
  pw::SceneObject* sound = find("slidesound");
  if (!sound) co_return;
  sound->playAudio();
  if (!leverPressable(false)) co_return;
  pw::SceneObject* lever = find("liver");
  // The wobble's tweens outlive the behaviour, so they go first.
  engine().tweens().stopAll(lever->id());
  lever->removeBehaviour<jellyeffect>();

  co_await wait(0.5);

  lever = find("liver");
  if (!lever) co_return;
  lever->localScale = {1, 1, 1};
  pw::SceneObject* mask = find("DepthMask");
  if (!mask) co_return;
  engine().tweens().start(pw::TweenRequest::move(mask->id())
                              .x(kMaskX)
                              .y(2.29f)
                              .local()
                              .time(3)
                              .delay(0.3f)
                              .ease(pw::Ease::linear)
                              .then(pw::call<&s3::itemout>(), objectId()));
  engine().tweens().start(pw::TweenRequest::rotate(lever->id())
                              .z(-1080)
                              .speed(200)
                              .delay(0.3f)
                              .ease(pw::Ease::linear)
                              .loop(pw::Loop::loop));
  burst("par");
}

void s3::itemout() {
  pw::SceneObject* form = find("empty");
  if (!form) return;
  engine().tweens().start(pw::TweenRequest::move(form->id())
                              .x(6.53f)
                              .y(kFormY)
                              .time(1.5f)
                              .ease(pw::Ease::linear)
                              .then(pw::call<&s3::resetitem>(), objectId()));
  pw::SceneObject* belt = find("move");
  if (!belt) return;
  belt->playAnimation();
  pw::SceneObject* sparks = find("par");
  if (!sparks) return;
  sparks->stopParticles();
  pw::SceneObject* lever = find("liver");
  if (!lever) return;
  engine().tweens().stopAll(lever->id());
  lever->localRotation = {0, 0, 0};
  fixEffect({"fixpar1"});
}

void s3::resetitem() {
  ++counter;
  pw::SceneObject* belt = find("move");
  if (!belt) return;
  belt->stopAnimation();
  pw::SceneObject* form = find("empty");
  if (!form) return;
  form->localPosition = kFormStart;
  pw::SceneObject* mask = find("DepthMask");
  if (!mask) return;
  mask->localPosition = kMaskLow;
  if (counter < kForms)
    moveitem();
  else if (counter == kForms)
    flourish({.x = 4.019166f, .y = -0.99f, .particles = allBursts()});
}
