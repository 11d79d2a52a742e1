#pragma once
#include "platform/scene/behaviour_registry.h"

// The workshop station controllers.
void registerStations(pw::BehaviourRegistry& r);
