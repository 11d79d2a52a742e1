#include "drag/register_drag.h"

void registerDrag(pw::BehaviourRegistry&) {}
