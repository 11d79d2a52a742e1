#pragma once
// The settings as text: what a stored settings file holds, whatever keeps it (a file on
// disk, a browser's storage). A header line, one "KEY VALUE" line per setting and an end
// line, so a text cut short is told from a whole one. Keys the game does not know are kept.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pw {

using SettingsValues = std::map<std::string, int>;

// A settings text longer than this is damaged: it is never read, and so never written.
constexpr std::size_t kMaxSettingsBytes = 4096;

// Letters, digits, '_' and '-', at most 64 of them.
bool validSettingsKey(std::string_view key);

// The values of a whole, well-formed text, or nothing.
std::optional<SettingsValues> parseSettings(std::string_view text);
std::string formatSettings(const SettingsValues& values);

// What a store writes after one change.
struct SettingsChange {
  SettingsValues values;
  std::string text;
};

// `stored` with key set to value, and its text; or why the change cannot be stored: a key
// that no text may hold, or a text that would grow beyond kMaxSettingsBytes.
std::variant<SettingsChange, std::string> changeSettings(SettingsValues stored,
                                                         const std::string& key, int value);

}  // namespace pw
