#pragma once
// Taking the parts out: the part is dragged from its form onto the rack.
#include "drag/drag_rules.h"

const DragRules& itemRules();
