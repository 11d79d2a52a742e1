#pragma once
// A button: turns a touch on its collider into two named calls on a target, one when the
// finger goes down and one when it is lifted while still over the button. While held it
// grows to its press scale, swaps sprites and plays its sounds.
#include <string>

#include "platform/base/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/event.h"

class TouchButton : public pw::Behaviour {
  PW_BEHAVIOUR(TouchButton, pw::Behaviour)
 public:
  int ObjectNumber = 0;  // 0: calls without an argument
  std::string buttonDownSprite, buttonUpSprite, buttonPressedSprite;
  std::string buttonDownSound, buttonUpSound, buttonPressedSound;
  pw::ObjectId targetObject;
  std::string TouchDown, TouchUp;
  float targetScale = 1.1f;
  float scaleTime = 0.05f;
  float pressedWaitTime = 0.3f;
  bool grownUps = false;  // the gate's and the parents' buttons: scanning passes them by
  std::string tapKey;     // a key that taps it, as the gate's digits have theirs

  pw::Event<TouchButton&> ButtonPressedEvent, ButtonAutoFireEvent, ButtonDownEvent, ButtonUpEvent;

  bool isDown() const { return buttonDown; }

  void onEnable() override { buttonDown = false; }
  void start() override;
  void update() override;
  static constexpr auto fieldTable() {
    return std::array{
        pw::field<&TouchButton::ObjectNumber>("ObjectNumber"),
        pw::field<&TouchButton::buttonDownSprite>("buttonDownSprite"),
        pw::field<&TouchButton::buttonUpSprite>("buttonUpSprite"),
        pw::field<&TouchButton::buttonPressedSprite>("buttonPressedSprite"),
        pw::field<&TouchButton::buttonDownSound>("buttonDownSound"),
        pw::field<&TouchButton::buttonUpSound>("buttonUpSound"),
        pw::field<&TouchButton::buttonPressedSound>("buttonPressedSound"),
        pw::field<&TouchButton::targetObject>("targetObject"),
        pw::field<&TouchButton::TouchDown>("TouchDown"),
        pw::field<&TouchButton::TouchUp>("TouchUp"),
        pw::field<&TouchButton::targetScale>("targetScale"),
        pw::field<&TouchButton::scaleTime>("scaleTime"),
        pw::field<&TouchButton::pressedWaitTime>("pressedWaitTime"),
        pw::field<&TouchButton::grownUps>("grownUps"),
        pw::field<&TouchButton::tapKey>("tapKey"),
    };
  }
  std::optional<pw::ButtonInfo> buttonInfo() const override;
  void wiring(std::vector<pw::Wiring>& out) const override;
  pw::FocusKind focusKind() const override { return pw::FocusKind::tap; }
  bool forGrownUps() const override { return grownUps; }
  std::string_view tappedByKey() const override { return tapKey; }

 private:
  pw::Task press();
  pw::Task scaleBetween(pw::Vec3 base, float from, float to);
  void callTarget(const std::string& member);
  void playSound(const std::string& clip);
  void showSprite(int id);

  int downId = -1, upId = -1, pressedId = -1;
  bool buttonDown = false;
};
