#pragma once
// The first assembly station: the front and the back part go onto the frame, then both
// are drilled.
#include "stations/assembly_rules.h"
#include "stations/assembly_station.h"

class s6 final : public AssemblyStation {
  PW_BEHAVIOUR(s6, AssemblyStation)
 public:
  static inline std::string name;      // the part that may drop now
  static inline std::string hintname;  // where the part held now belongs

  s6() : AssemblyStation(kRow, name, hintname, scene6Rules()) {}

 private:
  static constexpr Row kRow{.parts = 2,
                            .pictures = {"front part", "back part", ""},
                            .backButton = {{3.735203f, -2.113339f}, 0.1f},
                            .machineButton = {{-3.833498f, 0.2948845f}, 0.2f},
                            .nextScene = "Scene7"};
};
