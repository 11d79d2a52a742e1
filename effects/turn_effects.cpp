/*
 * Applies the subclass's nudge at once, then turns at constant speed to its target angle.
 */
#include "turn_effects.h"

#include "platform/engine.h"

void TurnEffect::start() {
  const Turn t = turn();
  pw::SceneObject* o = self();
  o->localRotation.z += t.nudge;
  engine().tweens().start(
      pw::TweenRequest::rotate(o->id())
          .z(t.target)
          .atSpeed(t.speed)
          .ease(pw::Ease::linear)
          .loop(t.pingPong ? pw::Loop::pingPong : (t.loop ? pw::Loop::loop : pw::Loop::none)));
}
