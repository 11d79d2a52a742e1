#pragma once
// Everything the game adds to the engine: its behaviour classes and its scene list.
#include "custom/register_custom.h"
#include "drag/register_drag.h"
#include "effects/register_effects.h"
#include "frame/register_frame.h"
#include "frame/scene_list.h"
#include "stations/register_stations.h"

namespace pedalworks {

inline pw::BehaviourRegistry gameBehaviours() {
  pw::BehaviourRegistry r;
  registerFrame(r);
  registerEffects(r);
  registerDrag(r);
  registerStations(r);
  registerCustom(r);
  return r;
}

}  // namespace pedalworks
