#pragma once
// The persistent integer store. Every write replaces the file atomically (temporary file,
// fsync, rename), so a crash at any moment leaves either the old or the new values.
#include <filesystem>
#include <map>
#include <string>

namespace pw {

class Prefs {
 public:
  // An empty directory keeps the values in memory only.
  explicit Prefs(std::filesystem::path dir);
  int getInt(const std::string& key, int fallback = 0) const;
  void setInt(const std::string& key, int value);
  const std::filesystem::path& file() const { return file_; }

  // XDG_DATA_HOME/pedalworks, else ~/.local/share/pedalworks; PEDALWORKS_DATA_DIR wins.
  static std::filesystem::path defaultDirectory();

 private:
  void load();
  void save() const;

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
};

}  // namespace pw
