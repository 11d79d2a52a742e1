#pragma once
// Effects that pulse an object's scale.
#include "platform/scene/behaviour.h"

// Pulses to 1.1 and back, 0.5 s each way.
class ScaleBtnEffect final : public pw::Behaviour {
  PW_BEHAVIOUR(ScaleBtnEffect, pw::Behaviour)
 public:
  void start() override;
};

// Breathes its width to 0.98 and back, slowly.
class ArrowEffect final : public pw::Behaviour {
  PW_BEHAVIOUR(ArrowEffect, pw::Behaviour)
 public:
  void start() override;
};
