#pragma once
#include "platform/scene/behaviour_registry.h"

// The looping attention effects and the scrolling backgrounds.
void registerEffects(pw::BehaviourRegistry& r);
