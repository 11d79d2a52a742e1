#pragma once
#include "platform/scene/behaviour_registry.h"

// The shared frame: loading screen, buttons, menu, logo, exit dialog.
void registerFrame(pw::BehaviourRegistry& r);
