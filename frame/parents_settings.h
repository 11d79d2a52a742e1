#pragma once
// The parents' settings, kept in the settings file beside the game's own two keys: "Mute"
// (1: no sound at all), "NoMusic" (1: sound effects only), "Kiosk" (1: kiosk mode) and
// "Scan" (1 to 4: scanning for one switch, a step every 1, 1.5, 2 or 3 s). A key never
// written reads 0, so a fresh install plays everything, is no kiosk and does not scan.
#include <optional>

namespace pw {
class Device;
class Prefs;
}  // namespace pw

namespace pedalworks {

struct ParentsSettings {
  bool mute = false;
  bool noMusic = false;
  bool kiosk = false;
  int scan = 0;

  static ParentsSettings stored(const pw::Prefs& prefs);
  // The same settings with the ones given for this run put over them.
  ParentsSettings overriddenBy(std::optional<bool> mute, std::optional<bool> noMusic,
                               std::optional<bool> kiosk) const;
  void applyTo(pw::Device& device) const;
};

}  // namespace pedalworks
