#pragma once
// Effects that turn an object about its z axis: the rocking title, endless spins.
#include "platform/scene/behaviour.h"

class TurnEffect : public pw::Behaviour {
 public:
  void start() override;

 protected:
  struct Turn {
    float nudge;   // degrees added before the tween
    float target;  // world z angle
    float speed;   // degrees per second
    bool loop, pingPong;
  };
  virtual Turn turn() const = 0;
};

// Rocks between +5 and -5 degrees.
class ButtonEffect final : public TurnEffect {
  PW_BEHAVIOUR(ButtonEffect, TurnEffect)
  Turn turn() const override { return {5, -5, 45, false, true}; }
};

// Spins clockwise at 45 degrees a second without end.
class LoopRotate final : public TurnEffect {
  PW_BEHAVIOUR(LoopRotate, TurnEffect)
  Turn turn() const override { return {0, -1080, 45, true, false}; }
};

// Spins clockwise at 20 degrees a second for about twelve minutes, then stops.
class Rotation final : public TurnEffect {
  PW_BEHAVIOUR(Rotation, TurnEffect)
  Turn turn() const override { return {5, -15000, 20, false, false}; }
};
