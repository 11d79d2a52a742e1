#pragma once
// The settings kept in the browser's storage: the same text as the settings file, under
// one key, each change merged into what the storage holds at that moment (another tab may
// have changed it) and stored in one write, so a tab closed at any moment leaves the old
// text or the new, never half of one. The page's glue reads and writes the storage; no
// browser call here, so it can be tested on the desktop.
#include <functional>
#include <optional>
#include <string>

#include "platform/services/prefs.h"

namespace pw::web {

class BrowserSettings final : public SettingsStorage {
 public:
  struct Store {
    std::function<std::optional<std::string>()> read;      // nothing: no text stored yet
    std::function<std::string(const std::string&)> write;  // why it failed, or ""
  };
  explicit BrowserSettings(Store store) : store_(std::move(store)) {}

  SettingsValues load() override;
  std::variant<SettingsValues, std::string> change(const std::string& key, int value,
                                                   const SettingsValues& known) override;

 private:
  // What the storage holds now; nothing when its text is damaged (said on stderr).
  std::optional<SettingsValues> readNow();
  Store store_;
};

}  // namespace pw::web
