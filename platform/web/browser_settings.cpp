/*
 * Loads the settings from the text in the store, and changes them one key at a time. Both ways go
 * through readNow, which keeps "nothing stored yet" apart from "damaged", because a change starts
 * from different values in each case.
 */
#include "platform/web/browser_settings.h"

#include <iostream>

#include "platform/services/settings_text.h"

namespace pw::web {

std::optional<SettingsValues> BrowserSettings::readNow() {
  const std::optional<std::string> text = store_.read();
  if (!text) return SettingsValues{};
  // A text over the limit is never parsed and counts as damaged.
  if (text->size() <= kMaxSettingsBytes)
    if (std::optional<SettingsValues> v = parseSettings(*text)) return v;
  // Nothing else keeps it, so it is not kept aside: the next change writes it anew.
  std::cerr << "pedalworks: the settings in the browser's storage are damaged; starting with "
               "fresh settings\n";
  return std::nullopt;
}

SettingsValues BrowserSettings::load() {
  return readNow().value_or(SettingsValues{});
}

std::variant<SettingsValues, std::string> BrowserSettings::change(const std::string& key, int value,
                                                                  const SettingsValues& known) {
  if (!validSettingsKey(key)) return "refusing settings key \"" + key + "\"";
  std::optional<SettingsValues> now = readNow();
  // Over a damaged text the change builds on the caller's `known` values, so the other settings
  // are written back with it. With nothing stored yet it builds on fresh settings, not on `known`.
  auto changed = changeSettings(now ? std::move(*now) : known, key, value);
  if (auto* err = std::get_if<std::string>(&changed))
    return "could not store the settings (" + *err + ")";
  SettingsChange& c = std::get<SettingsChange>(changed);
  // The new values go back to the caller only once they are stored.
  if (std::string err = store_.write(c.text); !err.empty())
    return "could not store the settings in the browser (" + err + ")";
  return std::move(c.values);
}

}  // namespace pw::web
