#pragma once
// Keeps one background-music object alive for the whole process: the first one is kept
// across scene loads, the copy that comes with every later menu removes itself.
#include "platform/scene/behaviour.h"

class BgSoundController final : public pw::Behaviour {
  PW_BEHAVIOUR(BgSoundController, pw::Behaviour)
 public:
  // The keeper that lives, or null; never creates one.
  static BgSoundController* Instance() { return instance_; }

  void onCreate() override;
  void onDestroy() override;

 private:
  static inline BgSoundController* instance_ = nullptr;
};
