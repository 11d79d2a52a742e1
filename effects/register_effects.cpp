/*
 * Adds the concrete effects to the registry. The bases BobEffect, TurnEffect and WobbleEffect are
 * left out because they are abstract: each has a pure virtual method that its subclasses fill in.
 */
#include "effects/register_effects.h"

#include "effects/blink_effect.h"
#include "effects/bob_effects.h"
#include "effects/pulse_effects.h"
#include "effects/scroll_effects.h"
#include "effects/turn_effects.h"
#include "effects/wobble_effects.h"

void registerEffects(pw::BehaviourRegistry& r) {
  r.add<jellyeffect>();
  r.add<tyreeffect>();
  r.add<scale2>();
  r.add<ScaleBtnEffect>();
  r.add<ArrowEffect>();
  r.add<DownArrowEffect>();
  r.add<LeftArrowEffect>();
  r.add<arrowneweffect>();
  r.add<ButtonEffect>();
  r.add<LoopRotate>();
  r.add<Rotation>();
  r.add<BlinkEffect>();
  r.add<ScrollScript>();
  r.add<bgScrollling>();
  r.add<TimeHandler>();
}
