#pragma once
// Backgrounds that drift or scroll, and the timer text holder.
#include "platform/base/math.h"
#include "platform/scene/behaviour.h"

// Drifts the object along its own axes, without end.
class ScrollScript final : public pw::Behaviour {
  PW_BEHAVIOUR(ScrollScript, pw::Behaviour)
 public:
  pw::Vec2 speed{3, 0};
  pw::Vec2 direction{-1, 0};
  void update() override;
  static constexpr auto fieldTable() {
    return std::array{pw::field<&ScrollScript::speed>("speed"),
                      pw::field<&ScrollScript::direction>("direction")};
  }
};

// Scrolls the picture inside the object by its shared material's offset, which depends
// only on game time, so objects sharing the material scroll as one.
class bgScrollling final : public pw::Behaviour {
  PW_BEHAVIOUR(bgScrollling, pw::Behaviour)
 public:
  float speed = 0;  // texture widths per second
  void start() override;
  void update() override;
  void onDisable() override;
  static constexpr auto fieldTable() {
    return std::array{pw::field<&bgScrollling::speed>("speed")};
  }

 private:
  pw::Vec2 savedOffset;
  bool saved = false;
};

// Holds the text of a timer display and its three values; it changes nothing itself.
class TimeHandler final : public pw::Behaviour {
  PW_BEHAVIOUR(TimeHandler, pw::Behaviour)
 public:
  float f_Seconds = 50, f_Munites = 0, f_Miliseconds = 0;
  void start() override;
  static constexpr auto fieldTable() {
    return std::array{pw::field<&TimeHandler::f_Seconds>("f_Seconds"),
                      pw::field<&TimeHandler::f_Munites>("f_Munites"),
                      pw::field<&TimeHandler::f_Miliseconds>("f_Miliseconds")};
  }
  bool hasTimer() const { return static_cast<bool>(timer); }

 private:
  pw::ObjectId timer;  // the object whose text this is
};
