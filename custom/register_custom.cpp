/*
 * Adds five behaviour classes to the caller's registry, which is changed in place.
 */
#include "custom/register_custom.h"

#include "custom/s10.h"
#include "custom/s11.h"
#include "custom/s12.h"
#include "custom/s13.h"
#include "custom/sprite_twin.h"

void registerCustom(pw::BehaviourRegistry& r) {
  r.add<s10>();
  r.add<s11>();
  r.add<s12>();
  r.add<s13>();
  r.add<SpriteTwin>();
}
