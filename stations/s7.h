#pragma once
// The second assembly station: seat, shock and handlebars go onto the frame, then all three
// are drilled.
#include "stations/assembly_rules.h"
#include "stations/assembly_station.h"

class s7 final : public AssemblyStation {
  PW_BEHAVIOUR(s7, AssemblyStation)
 public:
  static inline std::string name;      // the part that may drop now
  static inline std::string hintname;  // where the part held now belongs

  s7() : AssemblyStation(kRow, name, hintname, scene7Rules()) {}

 private:
  static constexpr Row kRow{.parts = 3,
                            .pictures = {"seat", "shock", "handle"},
                            .backButton = {{3.735203f, -2.113339f}, 0.1f},
                            .machineButton = {{-3.833498f, -1.98f}, 0.3f},
                            .nextScene = "Scene8"};
};
