#pragma once
// Cooling: three filled forms ride in on the conveyor one after another and cool by
// themselves under cold mist while their cooled look fades in; each then rides out.
#include "stations/conveyor_station.h"

class s4 final : public ConveyorStation {
  PW_BEHAVIOUR(s4, ConveyorStation)
 public:
  s4() : ConveyorStation(-2.92f) {}

  void moveitem() override;
  void frezeitem();
  pw::Task cooled();
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s4::moveitem>("moveitem"),
                      pw::member<&s4::frezeitem>("frezeitem"), pw::member<&s4::cooled>("cooled")};
  }

 protected:
  void setUp() override { moveitem(); }
  void putBack() override;
  std::string nextScene() const override { return "Scene5"; }
};
