#pragma once
#include "platform/behaviour_registry.h"

// The drag controller.
void registerDrag(pw::BehaviourRegistry& r);
