#pragma once
// Cooling: three filled forms ride in on the conveyor one after another and cool by
// themselves under cold mist while their cooled look fades in; each then rides out.
#include "frame/step_scene.h"

class s4 final : public StepScene {
  PW_BEHAVIOUR(s4)
 public:
  void moveitem();
  void frezeitem();
  pw::Task cooled();
  void resetitem();
  const pw::Callable* findCall(std::string_view name) const override;
  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s4::moveitem>("moveitem"),
                      pw::member<&s4::frezeitem>("frezeitem"), pw::member<&s4::cooled>("cooled"),
                      pw::member<&s4::resetitem>("resetitem")};
  }

 protected:
  void setUp() override { moveitem(); }
  std::string nextScene() const override { return "Scene5"; }

 private:
  int counter = 0;  // forms cooled and sent away
};
