/*
 * Answers reads from a map in memory and passes each change through the storage, when there is
 * one, before the map takes it over. The map is filled at construction; after that only a
 * successful setInt replaces it, whole, with the values that came back.
 */
#include "platform/services/prefs.h"

#include <cstdlib>
#include <iostream>

#include "platform/services/settings_file.h"

namespace pw {

Prefs::Prefs(std::filesystem::path dir)
    : Prefs(dir.empty() ? nullptr : std::make_unique<SettingsFile>(std::move(dir))) {}

Prefs::Prefs(std::unique_ptr<SettingsStorage> storage) : storage_(std::move(storage)) {
  if (storage_) values_ = storage_->load();
}

Prefs::~Prefs() = default;

std::filesystem::path Prefs::defaultDirectory() {
  // An empty variable counts as unset: with only HOME set, to /home/a, the result is
  // /home/a/.local/share/pedalworks.
  if (const char* d = std::getenv("PEDALWORKS_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::filesystem::path(x) / "pedalworks";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local/share/pedalworks";
  return std::filesystem::path(".pedalworks");
}

int Prefs::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::setInt(const std::string& key, int value) {
  std::variant<SettingsValues, std::string> stored;
  if (storage_) {
    stored = storage_->change(key, value, values_);
  } else if (auto c = changeSettings(values_, key, value); auto* ok = std::get_if<0>(&c)) {
    stored = std::move(ok->values);
  } else {
    stored = std::get<1>(c);
  }
  // A failure returns before values_ is touched, so getInt keeps giving the old value.
  if (auto* err = std::get_if<std::string>(&stored)) {
    writeError_ = *err;
    std::cerr << "pedalworks: " << writeError_ << '\n';
    return false;
  }
  values_ = std::get<SettingsValues>(std::move(stored));
  writeError_.clear();
  return true;
}

}  // namespace pw
