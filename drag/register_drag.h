#pragma once
#include "platform/scene/behaviour_registry.h"

// The drag controller.
void registerDrag(pw::BehaviourRegistry& r);
