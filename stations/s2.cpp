#include "stations/s2.h"

#include <array>

#include "drag/dg.h"
#include "effects/wobble_effects.h"
#include "frame/touch_button.h"
#include "platform/engine.h"

using pw::Ease;
using pw::TweenRequest;

const pw::Callable* s2::findCall(std::string_view name) const {
  if (const pw::Callable* c = pw::findOwnCall<s2>(name)) return c;
  return StepScene::findCall(name);
}

void s2::setUp() {
  counter = 0;
  itemmove();
  enableLever(false);
}

void s2::enableLever(bool on) {
  if (pw::SceneObject* lever = find("liver"))
    if (auto* button = lever->behaviour<TouchButton>()) button->setEnabled(on);
}

// The container slides in and grows; the arrow waits, hidden, above it.
void s2::itemmove() {
  pw::SceneObject* container = find("container");
  if (!container) return;
  pw::TweenService& tweens = engine().tweens();
  tweens.start(TweenRequest::move(container->id())
                   .x(-3.331476f)
                   .y(-1.991262f)
                   .time(0.7f)
                   .ease(Ease::linear)
                   .then(pw::call<&s2::itemD>(), objectId()));
  tweens.start(TweenRequest::scale(container->id()).x(1).y(1).time(0.7f).ease(Ease::linear));
  downArrow(-3.565428f, -0.9159299f);
  tint("Arrow", 0);
}

// The container can be dragged; the arrow shows the way to the cooker.
void s2::itemD() {
  pw::SceneObject* container = find("container");
  if (!container) return;
  container->addBehaviour<dg>();
  pw::SceneObject* arrow = find("Arrow");
  if (!arrow) return;
  engine().tweens().start(TweenRequest::move(arrow->id())
                              .x(0.961391f)
                              .y(1.171618f)
                              .time(2)
                              .ease(Ease::linear)
                              .loop(pw::Loop::loop));
  arrow->setTint(pw::white(1));
}

// Dropped at the cooker: the container tips over its mouth.
void s2::moveitem() {
  pw::SceneObject* container = find("container");
  if (!container) return;
  engine().tweens().start(TweenRequest::rotate(container->id())
                              .z(-24.28f)
                              .time(1)
                              .ease(Ease::easeInOutElastic)
                              .then(pw::call<&s2::dropmetal>(), objectId()));
}

// One load pours: sparks fly, the melt rises to its new level, the load shrinks away.
void s2::dropmetal() {
  ++counter;
  pw::SceneObject* sparks = find("metalpar");
  if (!sparks) return;
  sparks->playParticles();
  pw::SceneObject* melt = find("molt");
  if (!melt) return;
  const float level = counter == 1 ? 0.3f : counter == 2 ? 0.6f : counter == 3 ? 1.0f : 0.0f;
  if (level > 0)
    engine().tweens().start(
        TweenRequest::scale(melt->id()).x(level).y(level).time(2).delay(0.5f).ease(Ease::linear));
  pw::SceneObject* load = find("metal");
  if (!load) return;
  engine().tweens().start(TweenRequest::scale(load->id())
                              .x(0)
                              .y(0)
                              .time(2)
                              .ease(Ease::linear)
                              .then(pw::call<&s2::itemrotate>(), objectId()));
}

void s2::itemrotate() {
  pw::SceneObject* container = find("container");
  if (!container) return;
  engine().tweens().start(TweenRequest::rotate(container->id())
                              .z(39)
                              .time(1)
                              .ease(Ease::easeInOutElastic)
                              .then(pw::call<&s2::itemout>(), objectId()));
  if (pw::SceneObject* sparks = find("metalpar")) sparks->stopParticles();
}

void s2::itemout() {
  pw::SceneObject* container = find("container");
  if (!container) return;
  engine().tweens().start(TweenRequest::move(container->id())
                              .x(-6.843489f)
                              .y(0.6959602f)
                              .time(1)
                              .ease(Ease::linear)
                              .then(pw::call<&s2::defaultitem>(), objectId()));
  fixEffect({"fixpar1"});
}

// The next container, or after the third load the glow and the lever.
pw::Task s2::defaultitem() {
  pw::SceneObject* front = find("cookerfront");
  if (!front || !front->sprite) co_return;
  front->sprite->sortingOrder = 55;
  if (counter == 1 || counter == 2) {
    pw::SceneObject* container = find("container");
    if (!container) co_return;
    container->localPosition = {-7.405846f, -1.947533f, 0};
    container->localScale = {0.7f, 0.7f, 0};
    pw::SceneObject* load = find("metal");
    if (!load) co_return;
    load->localScale = {1, 1, 0};
    itemmove();
  } else if (counter == 3) {
    for (;;) {
      pw::SceneObject* glow = find("molt2");
      if (!glow || !glow->sprite) co_return;
      const float alpha = glow->sprite->tint.a;
      if (alpha >= 1) break;
      glow->setTint(pw::white(alpha + 0.03f));
      co_await wait(0.1);
    }
    pw::SceneObject* lever = find("liver");
    if (!lever) co_return;
    enableLever(true);
    lever->addBehaviour<jellyeffect>();
    if (pw::SceneObject* f = find("cookerfront"); f && f->sprite) f->sprite->sortingOrder = 55;
    play("greatjob");
  }
}

// The lever lets the melt out: it spins while the melt drains towards the outlet.
pw::Task s2::liver() {
  pw::SceneObject* sound = find("slidesound");
  pw::SceneObject* lever = find("liver");
  if (!sound || !lever) co_return;
  sound->playAudio();
  enableLever(false);
  engine().tweens().stopAll(lever->id());
  lever->removeBehaviour<jellyeffect>();
  co_await wait(0.5);
  lever = find("liver");
  if (!lever) co_return;
  lever->localScale = {1, 1, 1};
  pw::SceneObject* melt = find("molt");
  pw::SceneObject* anchor = find("changeanchor");
  if (!melt || !anchor) co_return;
  melt->setParent(anchor, true);
  pw::TweenService& tweens = engine().tweens();
  tweens.start(TweenRequest::rotate(lever->id())
                   .z(-1080)
                   .speed(200)
                   .delay(0.3f)
                   .ease(Ease::linear)
                   .loop(pw::Loop::loop));
  tweens.start(TweenRequest::scale(anchor->id())
                   .x(0)
                   .y(0)
                   .time(4)
                   .delay(0.2f)
                   .ease(Ease::linear)
                   .then(pw::call<&s2::endscene>(), objectId()));
}

void s2::endscene() {
  pw::SceneObject* lever = find("liver");
  if (!lever) return;
  engine().tweens().stopAll(lever->id());
  flourish({.x = 4.019166f, .y = -2.725781f, .particles = allBursts()});
}
