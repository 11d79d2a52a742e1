/*
 * Turns settings into text and back, strictly one way and strictly the other. formatSettings
 * writes the header, the pairs in the map's key order and the end line; parseSettings accepts that
 * shape alone and gives up on the first line that breaks it, so no half-read values get out.
 * changeSettings joins the key check, the new value and the size check, and hands back values and
 * text that agree.
 */
#include "platform/services/settings_text.h"

#include <cctype>
#include <charconv>

namespace pw {
namespace {

constexpr std::string_view kHeader = "pedalworks-settings 1";

}  // namespace

bool validSettingsKey(std::string_view k) {
  if (k.empty() || k.size() > 64) return false;
  // The cast is needed because isalnum is undefined for the negative values a plain char may hold.
  for (char c : k)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

std::optional<SettingsValues> parseSettings(std::string_view text) {
  SettingsValues out;
  bool sawHeader = false, sawEnd = false;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (sawEnd) return std::nullopt;  // nothing may follow the end line
    if (!sawHeader) {
      if (line != kHeader) return std::nullopt;
      sawHeader = true;
      continue;
    }
    if (line == "end") {
      sawEnd = true;
      continue;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space), num = line.substr(space + 1);
    int v = 0;
    // from_chars skips no spaces and takes no plus sign, and p must reach the end: "speed 12"
    // gives 12, while "speed 12x", "speed  12" and a number too big for an int each spoil the
    // whole text.
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    if (ec != std::errc() || p != num.data() + num.size() || !validSettingsKey(key))
      return std::nullopt;
    // A key that comes twice keeps its last value.
    out[std::string(key)] = v;
  }
  if (!sawEnd) return std::nullopt;  // a text cut short is as bad as a garbled one
  return out;
}

std::string formatSettings(const SettingsValues& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [k, v] : values) text += k + " " + std::to_string(v) + "\n";
  return text + "end\n";
}

std::variant<SettingsChange, std::string> changeSettings(SettingsValues stored,
                                                         const std::string& key, int value) {
  if (!validSettingsKey(key)) return "refusing settings key \"" + key + "\"";
  stored[key] = value;
  std::string text = formatSettings(stored);
  if (text.size() > kMaxSettingsBytes)
    return "the settings would be larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
  return SettingsChange{std::move(stored), std::move(text)};
}

}  // namespace pw
