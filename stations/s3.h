#pragma once
// Mould filling: three empty forms ride in on the conveyor one after another; for each the
// child presses the lever, the lever spins, the mask rises and the form fills with melt,
// then the filled form rides out to the right.
#include "frame/step_scene.h"

class s3 final : public StepScene {
  PW_BEHAVIOUR(s3)
 public:
  void moveitem();
  void liverbtn();
  pw::Task liver();
  void itemout();
  void resetitem();
  const pw::Callable* findCall(std::string_view name) const override;
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s3::moveitem>("moveitem"), pw::member<&s3::liverbtn>("liverbtn"),
                      pw::member<&s3::liver>("liver"), pw::member<&s3::itemout>("itemout"),
                      pw::member<&s3::resetitem>("resetitem")};
  }

 protected:
  void setUp() override { moveitem(); }
  std::string nextScene() const override { return "Scene4"; }

 private:
  // Makes the lever's button pressable or not; false when there is no lever button.
  bool leverPressable(bool on);

  int counter = 0;  // forms filled and sent away
};
