#pragma once
// Shows what another sprite shows, where this object is: the same picture, tint and turn.
// The bicycle's front wheel is the back wheel's twin, so every tyre choice and half-turn of
// the back wheel plays on both, each about its own hub.
#include "platform/scene/behaviour.h"

class SpriteTwin final : public pw::Behaviour {
  PW_BEHAVIOUR(SpriteTwin, pw::Behaviour)
 public:
  pw::ObjectId source;

  void update() override;

  static constexpr auto fieldTable() {
    return std::array{pw::field<&SpriteTwin::source>("source")};
  }
};
