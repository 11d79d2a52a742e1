#pragma once
// Metal casting: the container of metal is dragged onto the cooker.
#include "drag/drag_rules.h"

const DragRules& containerRules();
