#include "wobble_effects.h"

#include <array>

#include "platform/engine.h"

const pw::Callable* WobbleEffect::findCall(std::string_view name) const {
  static constexpr std::array kCalls{pw::member<&WobbleEffect::scaleeffect>("scaleeffect")};
  return pw::lookupCall(kCalls, name);
}

void WobbleEffect::start() {
  const Shape s = shape();
  engine().tweens().start(pw::TweenRequest::scale(objectId())
                              .x(s.a)
                              .y(s.b)
                              .time(s.firstLeg)
                              .ease(s.ease)
                              .loop(pw::Loop::pingPong)
                              .then("scaleeffect", objectId()));
}

void WobbleEffect::scaleeffect() {
  const Shape s = shape();
  engine().tweens().start(pw::TweenRequest::scale(objectId())
                              .x(s.b)
                              .y(s.a)
                              .time(0.8f)
                              .ease(s.ease)
                              .loop(pw::Loop::pingPong));
}
