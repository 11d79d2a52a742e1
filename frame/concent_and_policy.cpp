#include "frame/concent_and_policy.h"

#include <array>

#include "frame/s1.h"
#include "platform/engine.h"

void ConcentAndPolicy::ShowPrivacy() {
  if (pw::SceneObject* panel = engine().get(privacyPanel)) panel->setActive(false);
  // Nothing counts as accepted: the popup comes back at the next launch.
  if (pw::SceneObject* menu = engine().get(mainme))
    if (s1* controller = menu->behaviour<s1>()) controller->popupClosed();
}

void ConcentAndPolicy::PrivacyOkay() {
  if (pw::SceneObject* panel = engine().get(privacyPanel)) panel->setActive(false);
  engine().prefs().setInt("FirstTimeGamePlay", 1);
  // Advertisements are only ever asked for without personalisation.
  engine().prefs().setInt("ConsentSet", 0);
  engine().ads().initialise();
  engine().ads().showBanner();
  if (pw::SceneObject* menu = engine().get(mainme))
    if (s1* controller = menu->behaviour<s1>()) controller->StartMenuObjects();
}
