#pragma once
#include "platform/behaviour_registry.h"

// The workshop station controllers.
void registerStations(pw::BehaviourRegistry& r);
