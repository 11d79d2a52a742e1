#pragma once
// A panel that takes every press while it is up, such as the privacy popup: the buttons
// drawn beneath it show dimmed meanwhile, as a press on them does nothing, and brighten
// again when it goes.
#include <vector>

#include "platform/scene/behaviour.h"

class ModalPanel final : public pw::Behaviour {
  PW_BEHAVIOUR(ModalPanel, pw::Behaviour)
 public:
  static constexpr float kDimmed = 0.5f;  // the tint alpha of a button that cannot be pressed

  void update() override;
  void onDisable() override;

 private:
  struct Dimmed {
    pw::ObjectId button;
    float alpha = 1;  // as it was before
  };
  std::vector<Dimmed> dimmed_;
};
