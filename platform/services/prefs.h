#pragma once
// The persistent integer store the game reads and writes its settings through. The values
// live in memory; a storage keeps them between runs (a file in the game's data folder, see
// settings_file.h, or whatever a platform has).
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "platform/services/settings_text.h"

namespace pw {

class SettingsStorage {
 public:
  virtual ~SettingsStorage() = default;
  // The stored values at start; what keeps them from being read is reported by the
  // storage, and the game runs on the defaults.
  virtual SettingsValues load() = 0;
  // Sets key to value in what is stored now, every other key as stored (another game may
  // have changed it since the start); `known` stands in for stored values found damaged.
  // The values now stored, or why nothing was changed.
  virtual std::variant<SettingsValues, std::string> change(const std::string& key, int value,
                                                           const SettingsValues& known) = 0;
};

class Prefs {
 public:
  // The settings file in dir; an empty dir keeps the values in memory only.
  explicit Prefs(std::filesystem::path dir);
  explicit Prefs(std::unique_ptr<SettingsStorage> storage);
  ~Prefs();
  int getInt(const std::string& key, int fallback = 0) const;
  // Stores the value and returns true; when it cannot be stored the value in use stays
  // what it was, writeError() says why (also on stderr), and the result is false. A stored
  // change also brings in what another game stored meanwhile.
  bool setInt(const std::string& key, int value);
  const std::string& writeError() const { return writeError_; }

  static constexpr std::size_t kMaxFileSize = kMaxSettingsBytes;

  // XDG_DATA_HOME/pedalworks, else ~/.local/share/pedalworks; PEDALWORKS_DATA_DIR wins.
  static std::filesystem::path defaultDirectory();

 private:
  std::unique_ptr<SettingsStorage> storage_;
  SettingsValues values_;
  std::string writeError_;
};

}  // namespace pw
