#pragma once
// The menu: sets the screen behaviour, asks once per device for the privacy popup's
// acceptance, keeps the music going and brings the title and the three buttons in. The
// store page and the parents' settings open only behind the grown-up gate.
#include <string>

#include "platform/scene/behaviour.h"

class s1 final : public pw::Behaviour {
  PW_BEHAVIOUR(s1, pw::Behaviour)
 public:
  pw::ObjectId privacyPolicyPopup;
  pw::ObjectId grownUpGate;      // the object carrying the GrownUpGate
  pw::ObjectId parentsSettings;  // the object carrying the ParentsPanel
  std::string packageName;
  // Where the rate-us button sends the child's parent; the app-details path is appended.
  std::string storeAddress = "https://play.google.com";

  void start() override;
  void update() override;

  void StartMenuObjects();
  void btn();
  void btneffect();
  void btndown();
  void play();
  void pp();
  void rateus();
  void openStore();
  void parents();

  // The store page of this game.
  std::string storePage() const;
  // The privacy popup was closed without acceptance: on a visit where no logo brings the
  // menu in, the closing does, so the menu is never left without its buttons.
  void popupClosed();

  // The members that buttons, tween completions and scene data call by name.
  static constexpr auto callTable() {
    return std::array{pw::member<&s1::StartMenuObjects>("StartMenuObjects"),
                      pw::member<&s1::btn>("btn"),
                      pw::member<&s1::btneffect>("btneffect"),
                      pw::member<&s1::btndown>("btndown"),
                      pw::member<&s1::play>("play"),
                      pw::member<&s1::pp>("pp"),
                      pw::member<&s1::rateus>("rateus"),
                      pw::member<&s1::openStore>("openStore"),
                      pw::member<&s1::parents>("parents")};
  }
  static constexpr auto fieldTable() {
    return std::array{pw::field<&s1::privacyPolicyPopup>("privacyPolicyPopup"),
                      pw::field<&s1::grownUpGate>("grownUpGate"),
                      pw::field<&s1::parentsSettings>("parentsSettings"),
                      pw::field<&s1::packageName>("packageName"),
                      pw::field<&s1::storeAddress>("storeAddress")};
  }

 private:
  void behindGate(pw::ObjectId target, pw::CallName member);

  bool logoPlays_ = false;  // this visit's logo brings the menu in
  bool menuAsked_ = false;  // the title and buttons were asked in on this visit
};
