#pragma once
#include "platform/scene/behaviour_registry.h"

// The tyre, paint, sticker and finale controllers.
void registerCustom(pw::BehaviourRegistry& r);
