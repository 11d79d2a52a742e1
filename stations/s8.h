#pragma once
// The third assembly station. Its third part, the back gear, is guarded by a puzzle: the
// handle button drops a panel in, and the child puts the numbered pieces onto their slots
// from 8 down to 1 before the gear comes down.
#include "stations/assembly_rules.h"
#include "stations/assembly_station.h"

class s8 final : public AssemblyStation {
  PW_BEHAVIOUR(s8, AssemblyStation)
 public:
  static inline std::string name;      // the part that may drop now
  static inline std::string hintname;  // where the part held now belongs
  static inline int minicounter = 8;   // the piece due next; 0 when the puzzle is solved

  s8() : AssemblyStation(kRow, name, hintname, scene8Rules()) {}

  // Opens the puzzle; once it is solved, closes it and brings the back gear down.
  void handle() override;
  void ministart();
  void minigamestart();

  static constexpr auto callTable() {
    return std::array{pw::member<&s8::ministart>("ministart"),
                      pw::member<&s8::minigamestart>("minigamestart")};
  }

 protected:
  void afterSetUp() override;

 private:
  static constexpr Row kRow{.parts = 3,
                            .pictures = {"fork", "paddle", "back gear"},
                            .backButton = {{3.91f, -2.113339f}, 0.1f},
                            .machineButton = {{-3.833498f, -1.98f}, 0.3f},
                            .nextScene = "Scene9"};
};
