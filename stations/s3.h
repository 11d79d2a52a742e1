#pragma once
// Mould filling: three empty forms ride in on the conveyor one after another; for each the
// child presses the lever, the lever spins, the mask rises and the form fills with melt,
// then the filled form rides out to the right.
#include "stations/conveyor_station.h"

class s3 final : public ConveyorStation {
  PW_BEHAVIOUR(s3, ConveyorStation)
 public:
  s3() : ConveyorStation(-2.009375f) {}

  void moveitem() override;
  void liverbtn();
  pw::Task liver();
  void itemout();
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s3::moveitem>("moveitem"), pw::member<&s3::liverbtn>("liverbtn"),
                      pw::member<&s3::liver>("liver"), pw::member<&s3::itemout>("itemout")};
  }

 protected:
  void setUp() override { moveitem(); }
  void putBack() override;
  std::string nextScene() const override { return "Scene4"; }
};
