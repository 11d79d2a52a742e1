#pragma once
// The drilling machine's contacts. Held over a fitted part, the machine locks onto its
// spot and drills for two seconds; then it goes back to its parking place for the next
// spot, or, after the last one, the station is cleared away and "next" comes in.
// It sits on the machine's drill head, not on the station's object: both have a member
// machineD, and a named call reaches every behaviour of its target.
#include <string>

#include "platform/scene/behaviour.h"

class DragRules;

class CollisionScript final : public pw::Behaviour {
  PW_BEHAVIOUR(CollisionScript, pw::Behaviour)
 public:
  int counter = 0;  // drillings finished in this scene

  void onContactStay(const std::string& otherTag, const std::string& otherName) override;
  void stopmachine();
  void stopmachine2();
  void machineD();

  static constexpr auto callTable() {
    return std::array{pw::member<&CollisionScript::stopmachine>("stopmachine"),
                      pw::member<&CollisionScript::stopmachine2>("stopmachine2"),
                      pw::member<&CollisionScript::machineD>("machineD")};
  }

 private:
  void finishDrilling(int spots);
  void sendMachineBack();
  void endStation(bool threeSpots);

  // The station's drag rules, taken from the machine's controller when a drilling locks it
  // and handed to the controller it gets back.
  const DragRules* rules_ = nullptr;
};
