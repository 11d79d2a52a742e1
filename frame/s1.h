#pragma once
// The menu: its play button starts the factory.
#include "platform/behaviour.h"

class s1 final : public pw::Behaviour {
  PW_BEHAVIOUR(s1)
 public:
  void btndown();
  void play();
  const pw::Callable* findCall(std::string_view name) const override;
};
