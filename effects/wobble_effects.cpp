/*
 * Runs the wobble as two tweens, both shaped by the subclass through shape(). The first tween's
 * completion calls scaleeffect on the same object.
 */
#include "wobble_effects.h"

#include <array>

#include "platform/engine.h"

void WobbleEffect::start() {
  const Shape s = shape();
  engine().tweens().start(pw::TweenRequest::scale(objectId())
                              .x(s.a)
                              .y(s.b)
                              .time(s.firstLeg)
                              .ease(s.ease)
                              .loop(pw::Loop::pingPong)
                              .then(pw::call<&WobbleEffect::scaleeffect>(), objectId()));
}

void WobbleEffect::scaleeffect() {
  const Shape s = shape();
  // The axes swap here: jellyeffect first goes to (0.9, 1.0) in 0.3 s, then heads for (1.0, 0.9).
  engine().tweens().start(pw::TweenRequest::scale(objectId())
                              .x(s.b)
                              .y(s.a)
                              .time(0.8f)
                              .ease(s.ease)
                              .loop(pw::Loop::pingPong));
}
