/*
 * Runs the menu from its start until it is left. start() sets up the device, then either brings
 * the menu in at once or leaves that to the popup or the logo. StartMenuObjects() moves the title,
 * whose completion calls btn() to move the buttons, and one of those motions calls btneffect().
 * logoPlays_ and menuAsked_ tell popupClosed() whether the menu is still waiting to be brought in.
 * What needs a grown-up is handed to the gate as a named call.
 */
#include "frame/s1.h"

#include <array>

#include "effects/turn_effects.h"
#include "effects/wobble_effects.h"
#include "frame/game_manager.h"
#include "frame/grown_up_gate.h"
#include "frame/loading_scene.h"
#include "frame/logo.h"
#include "frame/parents_panel.h"
#include "platform/engine.h"

void s1::start() {
  pw::Device& device = engine().device();
  device.multiTouch = false;
  device.neverSleep = true;

  pw::SceneObject* popup = engine().get(privacyPolicyPopup);
  // This key is kept in the preferences, while b_IsFirstTime below lasts for one process: once the
  // key is set, a new run skips the popup but still plays the logo.
  if (engine().prefs().getInt("FirstTimeGamePlay") != 0) {
    engine().writeLog("2nd Time Play");
    if (popup) popup->setActive(false);
    engine().prefs().setInt("ConsentSet", 0);
    engine().ads().initialise();
    engine().ads().showBanner();
    StartMenuObjects();
  } else {
    // Nothing more of the menu starts until the popup is accepted or the logo ends.
    engine().writeLog("1st Time Play");
    if (popup) popup->setActive(true);
  }

  // The music object may be the one kept from the first visit; it goes on undisturbed.
  if (pw::SceneObject* music = find("bgsound");
      music && device.musicWanted() && !music->audioPlaying())
    music->playAudio();
  // A kiosk offers nothing that leaves the game.
  if (pw::SceneObject* rate = find("rateus"); rate && device.kiosk) rate->setActive(false);
  device.fullScreen = false;

  GameManager& game = GameManager::Instance();
  if (game.b_IsFirstTime) {
    // No logo moves the panel in on a later visit, so it is put in its final place directly.
    if (pw::SceneObject* menu = find("MainMenu")) menu->setWorldPosition({0, 0, 0});
  } else {
    game.b_IsFirstTime = true;
    // The first menu of the process: the logo plays and then brings "MainMenu" in.
    if (pw::SceneObject* logo = find("Logo")) {
      // Set only when there is a logo object; without one, popupClosed() must still be free to
      // bring the menu in.
      logoPlays_ = true;
      engine().call(logo->id(), pw::call<&Logo::StartLogo>());
    }
  }
}

// Written every frame, so an orientation set elsewhere lasts no longer than the next update.
void s1::update() {
  engine().device().orientation = pw::Orientation::landscapeLeft;
}

void s1::StartMenuObjects() {
  // Set before the title is looked up, so the request counts even if no title is found.
  menuAsked_ = true;
  pw::SceneObject* title = find("name");
  if (!title) return;
  engine().tweens().start(pw::TweenRequest::move(title->id())
                              .x(-2.603167f)
                              .y(0.4158819f)
                              .time(1)
                              .ease(pw::Ease::easeOutBounce)
                              .then(pw::call<&s1::btn>(), objectId()));
}

void s1::btn() {
  struct Place {
    const char* button;
    float x, y;
    pw::CallName then;
  };
  static constexpr std::array kPlaces{
      Place{"play", 0.1634129f, -1.431252f, {}}, Place{"privacy", -1.32171f, -2.407645f, {}},
      Place{"rateus", -3.189707f, -2.400357f, pw::call<&s1::btneffect>()}};
  // A kiosk's rate-us button is gone, and its motion would never end: the privacy button's
  // motion, as long, brings the jelly effect instead.
  const bool kiosk = engine().device().kiosk;
  // A button that is not found ends the whole step: later buttons do not move and the title gets
  // no effect.
  for (const Place& p : kPlaces) {
    pw::SceneObject* button = find(p.button);
    if (!button) return;
    const bool privacy = std::string_view(p.button) == "privacy";
    // The motions share a delay of 0.5 s and a length of 1 s, so the buttons arrive together at
    // 1.5 s and btneffect() can follow any one of them.
    engine().tweens().start(
        pw::TweenRequest::move(button->id())
            .x(p.x)
            .y(p.y)
            .time(1)
            .delay(0.5f)
            .ease(pw::Ease::easeOutElastic)
            .then(kiosk && privacy ? pw::call<&s1::btneffect>() : p.then, objectId()));
  }
  if (pw::SceneObject* title = find("name")) title->addBehaviour<ButtonEffect>();
}

void s1::btneffect() {
  for (const char* name : {"play", "rateus", "privacy"}) {
    pw::SceneObject* button = find(name);
    if (!button) return;
    button->addBehaviour<jellyeffect>();
  }
}

void s1::btndown() {
  if (pw::SceneObject* s = find("btnsound")) s->playAudio();
}

void s1::play() {
  LoadingScene::leaveFor(engine(), "Scene2");
}

void s1::popupClosed() {
  // pp() can open the popup over a menu that is already in; closing it then must not start the
  // motions again.
  if (!logoPlays_ && !menuAsked_) StartMenuObjects();
}

void s1::pp() {
  if (pw::SceneObject* popup = engine().get(privacyPolicyPopup)) popup->setActive(true);
  engine().ads().hideBanner();
}

std::string s1::storePage() const {
  // Encoded so that a character such as & in the name cannot end the id parameter.
  return storeAddress + "/store/apps/details?id=" + pw::percentEncode(packageName);
}

void s1::rateus() {
  behindGate(objectId(), pw::call<&s1::openStore>());
}

void s1::parents() {
  behindGate(parentsSettings, pw::call<&ParentsPanel::Open>());
}

// The gate makes the call later, from GrownUpGate::Digit(), so nothing has opened when this
// returns. With no gate object, or none that carries a GrownUpGate, nothing is called and the way
// stays shut.
void s1::behindGate(pw::ObjectId target, pw::CallName member) {
  if (pw::SceneObject* gate = engine().get(grownUpGate))
    if (GrownUpGate* g = gate->behaviour<GrownUpGate>()) g->ask(target, member);
}

void s1::openStore() {
  engine().device().openUrl(storePage());
}
