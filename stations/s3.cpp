#include "stations/s3.h"

#include "effects/wobble_effects.h"
#include "platform/engine.h"

using pw::Ease;
using pw::TweenKind;

namespace {
constexpr float kMaskX = 0.001687914f;
constexpr pw::Vec3 kMaskLow{kMaskX, 0.01151538f, 1};
constexpr float kMaskHighY = 2.29f;
}  // namespace

// An empty form rides in; the lever cannot be pressed until it is there.
void s3::moveitem() {
  rideIn(pw::call<&s3::liverbtn>());
  setPressable("liver", false);
  belt(true);
}

void s3::liverbtn() {
  belt(false);
  setPressable("liver", true);
  need("liver").addBehaviour<jellyeffect>();
}

// The lever is pressed: it spins while the mask rises and the form fills.
pw::Task s3::liver() {
  need("slidesound").playAudio();
  setPressable("liver", false);
  pw::SceneObject* lever = &need("liver");
  // The wobble's tweens outlive the behaviour, so they go first.
  engine().tweens().stopAll(lever->id());
  lever->removeBehaviour<jellyeffect>();

  co_await wait(0.5);

  lever = &need("liver");
  lever->localScale = {1, 1, 1};
  tween(pw::moveTo("DepthMask", {kMaskX, kMaskHighY}, 3, 0.3f)
            .inLocal()
            .then(pw::call<&s3::itemout>()));
  tween(pw::turnTo("liver", -1080, 0, 0.3f, Ease::linear, pw::Loop::loop).atSpeed(200));
  burst("par");
}

// Filled: the form rides out and the lever comes to rest.
void s3::itemout() {
  rideOut();
  belt(true);
  need("par").stopParticles();
  pw::SceneObject& lever = need("liver");
  engine().tweens().stopAll(lever.id());
  lever.localRotation = {0, 0, 0};
  fixEffect({"fixpar1"});
}

void s3::putBack() {
  need("DepthMask").localPosition = kMaskLow;
}
