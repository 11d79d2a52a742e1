#pragma once
// The parents' settings, behind the grown-up gate: sound, music and kiosk mode, each a
// button that shows its state (whole when on, faded when off) and flips it, and scanning
// for one switch, whose button steps through off and its four paces and says which. A change is
// written to the settings file at once and takes effect at once; one that cannot be
// written is not made. The music is "bgsound" and the button a kiosk does without is
// "rateus", found when they are needed: the music object may be one kept from an earlier
// visit of the menu.
#include "platform/scene/behaviour.h"

class ParentsPanel final : public pw::Behaviour {
  PW_BEHAVIOUR(ParentsPanel, pw::Behaviour)
 public:
  pw::ObjectId panel;  // shown while open; it covers the scene behind
  pw::ObjectId soundButton, musicButton, kioskButton, scanButton;
  pw::ObjectId scanState;  // the text that names the scanning pace

  void start() override;
  void Open();
  void Close();
  void ToggleSound();
  void ToggleMusic();
  void ToggleKiosk();
  void ToggleScan();

  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&ParentsPanel::Open>("Open"),
                      pw::member<&ParentsPanel::Close>("Close"),
                      pw::member<&ParentsPanel::ToggleSound>("ToggleSound"),
                      pw::member<&ParentsPanel::ToggleMusic>("ToggleMusic"),
                      pw::member<&ParentsPanel::ToggleKiosk>("ToggleKiosk"),
                      pw::member<&ParentsPanel::ToggleScan>("ToggleScan")};
  }
  static constexpr auto fieldTable() {
    return std::array{pw::field<&ParentsPanel::panel>("panel"),
                      pw::field<&ParentsPanel::soundButton>("soundButton"),
                      pw::field<&ParentsPanel::musicButton>("musicButton"),
                      pw::field<&ParentsPanel::kioskButton>("kioskButton"),
                      pw::field<&ParentsPanel::scanButton>("scanButton"),
                      pw::field<&ParentsPanel::scanState>("scanState")};
  }

 private:
  // Flips the setting and stores it under key; false when it could not be stored.
  bool flip(const char* key, bool& setting);
  void showStates() const;
};
