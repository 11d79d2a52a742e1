#include "stations/s5.h"

#include "drag/dg.h"
#include "effects/wobble_effects.h"
#include "platform/engine.h"
#include "stations/item_rules.h"

using pw::Ease;

namespace {
constexpr pw::Vec3 kFormStart{-6.67f, -1.820485f, 0};
constexpr pw::Vec3 kPartInForm{-0.05102348f, 0.009219766f, 0};
}  // namespace

void s5::setUp() {
  counter = 0;  // class-wide, so a revisit must clear it
  itemmove();
}

// A form springs in; it cannot be tapped until it has landed.
void s5::itemmove() {
  tween(pw::moveTo("obj", {-3.346751f, -1.820485f}, 1, 0.3f, Ease::spring)
            .then(pw::call<&s5::objbtn>()));
  setPressable("obj", false);
  downArrow(-3.542992f, 0.999921f);
  tint("Arrow", 0);
}

void s5::objbtn() {
  setPressable("obj", true);
  need("obj").addBehaviour<jellyeffect>();
}

// The form is tapped: the part jumps up out of it.
void s5::obj() {
  need("slidesound").playAudio();
  pw::SceneObject& form = need("obj");
  setPressable("obj", false);
  engine().tweens().stopAll(form.id());
  form.localScale = {1, 1, 0};
  tween(pw::moveTo("item", {-0.05102348f, 2.2f}, 0.8f, 0, Ease::easeInBounce)
            .inLocal()
            .then(pw::call<&s5::itemD>()));
}

// The part leaves its form and can be dragged; the arrow runs to the rack.
void s5::itemD() {
  pw::SceneObject& part = need("item");
  part.setParent(self(), true);
  pw::SceneObject& form = need("obj");
  tween(pw::moveTo("obj", {-6.67f, -1.820485f}, 1));
  part.addBehaviour<dg>()->rules = &itemRules();
  part.addBehaviour<jellyeffect>();
  need("Arrow").setTint(pw::white(1));
  tween(pw::moveTo("Arrow", {1.699711f, 0.1130956f}, 2, 0, Ease::linear, pw::Loop::loop));
  form.localScale = {1, 1, 0};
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
  pw::SceneObject& form = need("obj");
  form.localPosition = kFormStart;
  pw::SceneObject& part = need("item");
  part.setParent(&form, true);
  part.setTint(pw::white(1));
  part.localPosition = kPartInForm;
}
