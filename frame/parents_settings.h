#pragma once
// The parents' settings, kept in the settings file beside the game's own two keys: "Mute"
// (1: no sound at all), "NoMusic" (1: sound effects only) and "Kiosk" (1: kiosk mode). A
// key never written reads 0, so a fresh install plays everything and is no kiosk.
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

  static ParentsSettings stored(const pw::Prefs& prefs);
  // The same settings with the ones given for this run put over them.
  ParentsSettings overriddenBy(std::optional<bool> mute, std::optional<bool> noMusic,
                               std::optional<bool> kiosk) const;
  void applyTo(pw::Device& device) const;
};

}  // namespace pedalworks
