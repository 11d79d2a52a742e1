/*
 * Starts endless scale tweens that need no update of their own.
 */
#include "pulse_effects.h"

#include "platform/engine.h"

void ScaleBtnEffect::start() {
  engine().tweens().start(pw::TweenRequest::scale(objectId())
                              .x(1.1f)
                              .y(1.1f)
                              .time(0.5f)
                              .ease(pw::Ease::easeOutElastic)
                              .loop(pw::Loop::pingPong));
}

void ArrowEffect::start() {
  // Set by speed, not time: from a width of 1, the 0.02 change at 0.1 per second takes about 0.2 s
  // a leg.
  engine().tweens().start(pw::TweenRequest::scale(objectId())
                              .x(0.98f)
                              .atSpeed(0.1f)
                              .ease(pw::Ease::linear)
                              .loop(pw::Loop::pingPong));
}
