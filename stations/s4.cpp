/*
 * Runs one cooling round as a chain: the end of the ride in calls frezeitem, which starts the
 * cooled sequence, and that sends the form out again once the fade is complete.
 */
#include "stations/s4.h"

#include "platform/engine.h"

namespace {
// From alpha 0 the fade needs 34 steps (33 reach only 0.99), so with 0.1 s per step it lasts about
// 3.4 s.
constexpr float kFadeStep = 0.03f;
constexpr double kFadeWait = 0.1;
}  // namespace

void s4::moveitem() {
  rideIn(pw::call<&s4::frezeitem>());
  belt(true);
}

// At the cooler: cold mist and a hiss while the cooled look fades in.
void s4::frezeitem() {
  belt(false);
  need("coolpar").playParticles();
  need("frezesound").playAudio();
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
  need("coolpar").stopParticles();
  need("frezesound").stopAudio();
  rideOut();
  belt(true);
  fixEffect({"fixpar1"});
}

// The fade starts from whatever alpha it finds; left at 1, the next form would skip it.
void s4::putBack() {
  need("cooled").setTint(pw::white(0));
}
