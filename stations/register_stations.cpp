/*
 * Hands the registry the behaviour types of stations s2 to s9, together with CollisionScript, the
 * contact handler that sits on the assembly stations' drill.
 */
#include "stations/register_stations.h"

#include "stations/collision_script.h"
#include "stations/s2.h"
#include "stations/s3.h"
#include "stations/s4.h"
#include "stations/s5.h"
#include "stations/s6.h"
#include "stations/s7.h"
#include "stations/s8.h"
#include "stations/s9.h"

void registerStations(pw::BehaviourRegistry& r) {
  r.add<s2>();
  r.add<s3>();
  r.add<s4>();
  r.add<s5>();
  r.add<s6>();
  r.add<s7>();
  r.add<s8>();
  r.add<s9>();
  r.add<CollisionScript>();
}
