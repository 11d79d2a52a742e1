/*
 * Makes the drag controller known to the registry passed in.
 */
#include "drag/register_drag.h"

#include "drag/dg.h"

void registerDrag(pw::BehaviourRegistry& r) {
  r.add<dg>();
}
