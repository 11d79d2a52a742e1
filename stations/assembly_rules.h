#pragma once
// The assembly stations: the parts are dragged onto their places on the frame, one at a
// time and in order, and the drilling machine is held over the spots; in Scene8 the puzzle
// pieces go onto their slots, from 8 down to 1.
#include "drag/drag_rules.h"

const DragRules& scene6Rules();
const DragRules& scene7Rules();
const DragRules& scene8Rules();
const DragRules& scene9Rules();
