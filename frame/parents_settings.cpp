/*
 * Reads the parents' settings from the preferences, lays the choices given for one run over them
 * and copies the result to the device. Nothing here writes back to the preferences, so an override
 * is not stored.
 */
#include "frame/parents_settings.h"

#include "platform/services/device.h"
#include "platform/services/prefs.h"

namespace pedalworks {

ParentsSettings ParentsSettings::stored(const pw::Prefs& prefs) {
  // Only 1 counts as on for the three switches, and a scan outside 0 to 4 counts as off: 7 becomes
  // 0.
  const int scan = prefs.getInt("Scan");
  return {prefs.getInt("Mute") == 1, prefs.getInt("NoMusic") == 1, prefs.getInt("Kiosk") == 1,
          scan >= 0 && scan <= 4 ? scan : 0};
}

ParentsSettings ParentsSettings::overriddenBy(std::optional<bool> m, std::optional<bool> n,
                                              std::optional<bool> k) const {
  // An empty optional keeps the stored value, while one holding false turns a stored true off.
  return {m.value_or(mute), n.value_or(noMusic), k.value_or(kiosk), scan};
}

void ParentsSettings::applyTo(pw::Device& device) const {
  device.mute = mute;
  device.noMusic = noMusic;
  device.kiosk = kiosk;
  device.scan = scan;
}

}  // namespace pedalworks
