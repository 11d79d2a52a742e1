#pragma once
// Bobbing effects: the object moves 0.2 units away and back, 0.5 s each way, without end,
// about the world place it had when the effect started (at depth 0).
#include "platform/base/math.h"
#include "platform/scene/behaviour.h"

class BobEffect : public pw::Behaviour {
 public:
  void start() override;

 protected:
  virtual pw::Vec3 offset() const = 0;
};

class DownArrowEffect final : public BobEffect {
  PW_BEHAVIOUR(DownArrowEffect, BobEffect)
  pw::Vec3 offset() const override { return {0, -0.2f, 0}; }
};

// Despite its name it bobs towards +x, to the right.
class LeftArrowEffect final : public BobEffect {
  PW_BEHAVIOUR(LeftArrowEffect, BobEffect)
  pw::Vec3 offset() const override { return {0.2f, 0, 0}; }
};

class arrowneweffect final : public BobEffect {
  PW_BEHAVIOUR(arrowneweffect, BobEffect)
  pw::Vec3 offset() const override { return {-0.2f, -0.2f, 0}; }
};
