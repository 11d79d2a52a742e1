#include "stations/s5.h"

#include <array>

#include "drag/dg.h"
#include "effects/wobble_effects.h"
#include "frame/touch_button.h"
#include "platform/engine.h"

using pw::Ease;
using pw::TweenRequest;

const pw::Callable* s5::findCall(std::string_view name) const {
  if (const pw::Callable* c = pw::findOwnCall<s5>(name)) return c;
  return StepScene::findCall(name);
}

void s5::setUp() {
  counter = 0;  // class-wide, so a revisit must clear it
  itemmove();
}

void s5::enableForm(bool on) {
  if (pw::SceneObject* form = find("obj"))
    if (auto* button = form->behaviour<TouchButton>()) button->setEnabled(on);
}

// A form springs in; it cannot be tapped until it has landed.
void s5::itemmove() {
  pw::SceneObject* form = find("obj");
  if (!form) return;
  engine().tweens().start(TweenRequest::move(form->id())
                              .x(-3.346751f)
                              .y(-1.820485f)
                              .time(1)
                              .delay(0.3f)
                              .ease(Ease::spring)
                              .then(pw::call<&s5::objbtn>(), objectId()));
  enableForm(false);
  downArrow(-3.542992f, 0.999921f);
  tint("Arrow", 0);
}

void s5::objbtn() {
  pw::SceneObject* form = find("obj");
  if (!form) return;
  enableForm(true);
  form->addBehaviour<jellyeffect>();
}

// The form is tapped: the part jumps up out of it.
void s5::obj() {
  pw::SceneObject* sound = find("slidesound");
  pw::SceneObject* form = find("obj");
  if (!sound || !form) return;
  sound->playAudio();
  enableForm(false);
  engine().tweens().stopAll(form->id());
  form->localScale = {1, 1, 0};
  pw::SceneObject* part = find("item");
  if (!part) return;
  engine().tweens().start(TweenRequest::move(part->id())
                              .local()
                              .x(-0.05102348f)
                              .y(2.2f)
                              .time(0.8f)
                              .ease(Ease::easeInBounce)
                              .then(pw::call<&s5::itemD>(), objectId()));
}

// The part leaves its form and can be dragged; the arrow runs to the rack.
void s5::itemD() {
  pw::SceneObject* part = find("item");
  pw::SceneObject* station = self();
  if (!part) return;
  part->setParent(station, true);
  pw::SceneObject* form = find("obj");
  if (!form) return;
  engine().tweens().start(
      TweenRequest::move(form->id()).x(-6.67f).y(-1.820485f).time(1).ease(Ease::linear));
  part->addBehaviour<dg>();
  part->addBehaviour<jellyeffect>();
  pw::SceneObject* arrow = find("Arrow");
  if (!arrow) return;
  arrow->setTint(pw::white(1));
  engine().tweens().start(TweenRequest::move(arrow->id())
                              .x(1.699711f)
                              .y(0.1130956f)
                              .time(2)
                              .ease(Ease::linear)
                              .loop(pw::Loop::loop));
  form->localScale = {1, 1, 0};
}

// A part has been placed: the next form, or the end of the station. The form and the part
// go back to their starting places either way; the next form's move begins after its
// delay, so it starts from there.
void s5::reset() {
  if (counter == 1) {
    itemmove();
    fixEffect({"fixpar1"});
  } else if (counter == 2) {
    itemmove();
    fixEffect({"fixpar2"});
  } else if (counter == 3) {
    flourish({.x = 4.043739f, .y = 1.172044f, .particles = allBursts()});
  }
  pw::SceneObject* form = find("obj");
  if (!form) return;
  form->localPosition = {-6.67f, -1.820485f, 0};
  pw::SceneObject* part = find("item");
  if (!part) return;
  part->setParent(form, true);
  part->setTint(pw::white(1));
  part->localPosition = {-0.05102348f, 0.009219766f, 0};
}
