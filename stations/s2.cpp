#include "stations/s2.h"

#include "drag/dg.h"
#include "effects/wobble_effects.h"
#include "platform/engine.h"

using pw::Ease;
using pw::TweenKind;

namespace {
constexpr pw::Vec3 kContainerStart{-7.405846f, -1.947533f, 0};
constexpr float kGlowStep = 0.03f;
constexpr double kGlowWait = 0.1;
}  // namespace

const pw::Callable* s2::findCall(std::string_view name) const {
  if (const pw::Callable* c = pw::findOwnCall<s2>(name)) return c;
  return StepScene::findCall(name);
}

void s2::setUp() {
  counter = 0;
  itemmove();
  setPressable("liver", false);
}

// The container slides in and grows; the arrow waits, hidden, above it.
void s2::itemmove() {
  tween({.object = "container",
         .x = -3.331476f,
         .y = -1.991262f,
         .time = 0.7f,
         .then = pw::call<&s2::itemD>()});
  tween({.object = "container", .kind = TweenKind::scale, .x = 1, .y = 1, .time = 0.7f});
  downArrow(-3.565428f, -0.9159299f);
  tint("Arrow", 0);
}

// The container can be dragged; the arrow shows the way to the cooker.
void s2::itemD() {
  need("container").addBehaviour<dg>();
  tween({.object = "Arrow", .x = 0.961391f, .y = 1.171618f, .time = 2, .loop = pw::Loop::loop});
  need("Arrow").setTint(pw::white(1));
}

// Dropped at the cooker: the container tips over its mouth.
void s2::moveitem() {
  tween({.object = "container",
         .kind = TweenKind::rotate,
         .z = -24.28f,
         .time = 1,
         .ease = Ease::easeInOutElastic,
         .then = pw::call<&s2::dropmetal>()});
}

// One load pours: sparks fly, the melt rises to its new level, the load shrinks away.
void s2::dropmetal() {
  ++counter;
  need("metalpar").playParticles();
  need("molt");  // the melt must be there, also when it does not rise
  const float level = counter == 1 ? 0.3f : counter == 2 ? 0.6f : counter == 3 ? 1.0f : 0.0f;
  if (level > 0)
    tween({.object = "molt",
           .kind = TweenKind::scale,
           .x = level,
           .y = level,
           .time = 2,
           .delay = 0.5f});
  tween({.object = "metal",
         .kind = TweenKind::scale,
         .x = 0,
         .y = 0,
         .time = 2,
         .then = pw::call<&s2::itemrotate>()});
}

void s2::itemrotate() {
  tween({.object = "container",
         .kind = TweenKind::rotate,
         .z = 39,
         .time = 1,
         .ease = Ease::easeInOutElastic,
         .then = pw::call<&s2::itemout>()});
  if (pw::SceneObject* sparks = find("metalpar")) sparks->stopParticles();
}

void s2::itemout() {
  tween({.object = "container",
         .x = -6.843489f,
         .y = 0.6959602f,
         .time = 1,
         .then = pw::call<&s2::defaultitem>()});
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
  tween({.object = "liver",
         .kind = TweenKind::rotate,
         .z = -1080,
         .speed = 200,
         .delay = 0.3f,
         .loop = pw::Loop::loop});
  tween({.object = "changeanchor",
         .kind = TweenKind::scale,
         .x = 0,
         .y = 0,
         .time = 4,
         .delay = 0.2f,
         .then = pw::call<&s2::endscene>()});
}

void s2::endscene() {
  engine().tweens().stopAll(need("liver").id());
  flourish({.x = 4.019166f, .y = -2.725781f, .particles = allBursts()});
}
