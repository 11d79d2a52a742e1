#pragma once
// The last assembly station: mudguard, chain and gear go onto the frame, then all three are
// drilled.
#include "stations/assembly_rules.h"
#include "stations/assembly_station.h"

class s9 final : public AssemblyStation {
  PW_BEHAVIOUR(s9, AssemblyStation)
 public:
  static inline std::string name;      // the part that may drop now
  static inline std::string hintname;  // where the part held now belongs

  s9() : AssemblyStation(kRow, name, hintname, scene9Rules()) {}

 private:
  static constexpr Row kRow{.parts = 3,
                            .pictures = {"mudguard", "chain", "gear"},
                            .backButton = {{3.91f, -2.113339f}, 0.1f},
                            .machineButton = {{-3.833498f, -1.98f}, 0.3f},
                            .nextScene = "Scene10"};
};
