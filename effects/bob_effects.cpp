/*
 * Starts one endless move between the object's world place, read once at the start, and that place
 * plus the subclass's offset.
 */
#include "bob_effects.h"

#include "platform/engine.h"

void BobEffect::start() {
  pw::SceneObject* o = self();
  const pw::Vec3 p = o->worldPosition();
  const pw::Vec3 d = offset();
  engine().tweens().start(pw::TweenRequest::move(o->id())
                              .to({p.x + d.x, p.y + d.y, 0})
                              .time(0.5f)
                              .ease(pw::Ease::easeOutSine)
                              .loop(pw::Loop::pingPong));
}
