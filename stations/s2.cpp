#include "stations/s2.h"

#include "drag/dg.h"
#include "effects/wobble_effects.h"
#include "platform/engine.h"
#include "stations/container_rules.h"

using pw::Ease;
using pw::TweenKind;

namespace {
constexpr pw::Vec3 kContainerStart{-7.405846f, -1.947533f, 0};
constexpr float kGlowStep = 0.03f;
constexpr double kGlowWait = 0.1;
}  // namespace

void s2::setUp() {
  counter = 0;
  itemmove();
  setPressable("liver", false);
}

// The container slides in and grows; the arrow waits, hidden, above it.
void s2::itemmove() {
  tween(pw::moveTo("container", {-3.331476f, -1.991262f}, 0.7f).then(pw::call<&s2::itemD>()));
  tween(pw::scaleTo("container", {1, 1}, 0.7f));
  downArrow(-3.565428f, -0.9159299f);
  tint("Arrow", 0);
}

// The container can be dragged; the arrow shows the way to the cooker.
void s2::itemD() {
  need("container").addBehaviour<dg>()->rules = &containerRules();
  tween(pw::moveTo("Arrow", {0.961391f, 1.171618f}, 2, 0, Ease::linear, pw::Loop::loop));
  need("Arrow").setTint(pw::white(1));
}

// Dropped at the cooker: the container tips over its mouth.
void s2::moveitem() {
  tween(pw::turnTo("container", -24.28f, 1, 0, Ease::easeInOutElastic)
            .then(pw::call<&s2::dropmetal>()));
}

// One load pours: sparks fly, the melt rises to its new level, the load shrinks away.
void s2::dropmetal() {
  ++counter;
  need("metalpar").playParticles();
  need("molt");  // the melt must be there, also when it does not rise
  const float level = counter == 1 ? 0.3f : counter == 2 ? 0.6f : counter == 3 ? 1.0f : 0.0f;
  if (level > 0) tween(pw::scaleTo("molt", {level, level}, 2, 0.5f));
  tween(pw::scaleTo("metal", {0, 0}, 2).then(pw::call<&s2::itemrotate>()));
}

void s2::itemrotate() {
  tween(pw::turnTo("container", 39, 1, 0, Ease::easeInOutElastic).then(pw::call<&s2::itemout>()));
  if (pw::SceneObject* sparks = find("metalpar")) sparks->stopParticles();
}

void s2::itemout() {
  tween(pw::moveTo("container", {-6.843489f, 0.6959602f}, 1).then(pw::call<&s2::defaultitem>()));
  fixEffect({"fixpar1"});
}

// The next container, or after the third load the glow and the lever.
pw::Task s2::defaultitem() {
  pw::SceneObject& front = need("cookerfront");
  if (!front.sprite) co_return;
  front.sprite->sortingOrder = 55;
  if (counter == 1 || counter == 2) {
    pw::SceneObject& container = need("container");
    container.localPosition = kContainerStart;
    container.localScale = {0.7f, 0.7f, 0};
    need("metal").localScale = {1, 1, 0};
    itemmove();
  } else if (counter == 3) {
    for (;;) {
      pw::SceneObject* glow = find("molt2");
      if (!glow || !glow->sprite) co_return;
      const float alpha = glow->sprite->tint.a;
      if (alpha >= 1) break;
      glow->setTint(pw::white(alpha + kGlowStep));
      co_await wait(kGlowWait);
    }
    pw::SceneObject& lever = need("liver");
    setPressable("liver", true);
    lever.addBehaviour<jellyeffect>();
    if (pw::SceneObject* f = find("cookerfront"); f && f->sprite) f->sprite->sortingOrder = 55;
    play("greatjob");
  }
}

// The lever lets the melt out: it spins while the melt drains towards the outlet.
pw::Task s2::liver() {
  need("slidesound").playAudio();
  pw::SceneObject* lever = &need("liver");
  setPressable("liver", false);
  engine().tweens().stopAll(lever->id());
  lever->removeBehaviour<jellyeffect>();
  co_await wait(0.5);
  lever = &need("liver");
  lever->localScale = {1, 1, 1};
  pw::SceneObject& melt = need("molt");
  melt.setParent(&need("changeanchor"), true);
  tween(pw::turnTo("liver", -1080, 0, 0.3f, Ease::linear, pw::Loop::loop).atSpeed(200));
  tween(pw::scaleTo("changeanchor", {0, 0}, 4, 0.2f).then(pw::call<&s2::endscene>()));
}

void s2::endscene() {
  engine().tweens().stopAll(need("liver").id());
  // Its picture ("next low") hangs above this low resting place, so the whole button shows.
  flourish({.x = 4.019166f, .y = -2.725781f, .particles = allBursts()});
}
