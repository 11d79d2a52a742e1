#pragma once
// The settings kept in a file, `settings` in the game's data folder.
//
// Every change is merged into what the file holds at that moment, under an advisory lock
// (flock on `settings.lock` beside it), so two games on one folder never write back a key
// that one of them did not change. The merged text goes to a temporary file of its own
// (`settings.tmp-<process>-<n>`), is synced and renamed over the old file: a crash at any
// moment leaves the old or the new values, and a reader always finds a whole file.
//
// Only a regular file of at most kMaxSettingsBytes is read; anything else is damaged, is
// moved aside and the game starts fresh. A file that cannot be read (its permissions) is not
// damaged: it is reported, left where it is, and never written over.
#include <filesystem>
#include <string>
#include <variant>

#include "platform/services/prefs.h"
#include "platform/services/settings_text.h"

namespace pw {

class SettingsFile final : public SettingsStorage {
 public:
  explicit SettingsFile(std::filesystem::path dir);

  // Also removes the temporary files that games which have since ended left behind.
  SettingsValues load() override;
  std::variant<SettingsValues, std::string> change(const std::string& key, int value,
                                                   const SettingsValues& known) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path dir_, file_, lock_;
};

}  // namespace pw
