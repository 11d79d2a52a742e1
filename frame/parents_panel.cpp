/*
 * Shows and changes settings that live on the device object. The sound, music and kiosk toggles go
 * through flip(), which writes the preference, changes the device's flag only if that worked and
 * redraws the buttons; the toggle then acts on the scene by the new flag. ToggleScan() keeps the
 * same order for its number.
 */
#include "frame/parents_panel.h"

#include <array>

#include "platform/engine.h"

void ParentsPanel::start() {
  if (pw::SceneObject* p = engine().get(panel)) p->setActive(false);
}

void ParentsPanel::Open() {
  showStates();
  if (pw::SceneObject* p = engine().get(panel)) p->setActive(true);
}

void ParentsPanel::Close() {
  if (pw::SceneObject* p = engine().get(panel)) p->setActive(false);
}

// setting refers to the device's own flag, so callers read the new value straight after. With mute
// false, 1 is written and then mute turns true; if the write fails, both stay as they were.
bool ParentsPanel::flip(const char* key, bool& setting) {
  const bool ok = engine().prefs().setInt(key, setting ? 0 : 1);
  if (ok) setting = !setting;
  showStates();
  return ok;
}

void ParentsPanel::ToggleSound() {
  pw::Device& device = engine().device();
  if (!flip("Mute", device.mute)) return;
  // The sound device opens afresh: the music starts again rather than being lost.
  if (pw::SceneObject* m = find("bgsound")) {
    m->stopAudio();
    if (device.musicWanted()) m->playAudio();
  }
}

void ParentsPanel::ToggleMusic() {
  pw::Device& device = engine().device();
  if (!flip("NoMusic", device.noMusic)) return;
  if (pw::SceneObject* m = find("bgsound")) {
    // Unlike in ToggleSound(), music that is already playing goes on without a restart.
    if (!device.musicWanted())
      m->stopAudio();
    else if (!m->audioPlaying())
      m->playAudio();
  }
}

void ParentsPanel::ToggleKiosk() {
  pw::Device& device = engine().device();
  if (!flip("Kiosk", device.kiosk)) return;
  // Acts on the menu now in view; s1::start() hides the button again on later visits.
  if (pw::SceneObject* r = find("rateus")) r->setActive(!device.kiosk);
}

void ParentsPanel::ToggleScan() {
  pw::Device& device = engine().device();
  // Steps 0, 1, 2, 3, 4 and round again: from 4, 5 % 5 gives 0.
  const int next = (device.scan + 1) % 5;
  if (engine().prefs().setInt("Scan", next)) device.scan = next;
  showStates();
}

void ParentsPanel::showStates() const {
  const pw::Device& device = engine().device();
  if (pw::SceneObject* s = engine().get(scanState); s && s->text)
    s->text->text = engine().texts().get("parents.scan" + std::to_string(device.scan));
  // mute and noMusic say what is off, so they are negated to make a whole button mean on.
  const std::array<std::pair<pw::ObjectId, bool>, 4> states{{{soundButton, !device.mute},
                                                             {musicButton, !device.noMusic},
                                                             {kioskButton, device.kiosk},
                                                             {scanButton, device.scan > 0}}};
  for (const auto& [button, on] : states)
    if (pw::SceneObject* b = engine().get(button)) b->setTint(pw::white(on ? 1.0f : 0.35f));
}
