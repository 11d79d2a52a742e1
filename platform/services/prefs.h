#pragma once
// The persistent integer store. Every write goes to a temporary file of its own in the same
// folder, is synced and renamed over the old file, so a crash at any moment leaves either
// the old or the new values, and a game reading the file meanwhile (a second one on the same
// folder) sees one whole file or the other. Only a small regular file is ever read.
#include <filesystem>
#include <map>
#include <string>

namespace pw {

class Prefs {
 public:
  // An empty directory keeps the values in memory only.
  explicit Prefs(std::filesystem::path dir);
  int getInt(const std::string& key, int fallback = 0) const;
  // Stores the value and returns true; when it cannot be written the value in use stays
  // what the file holds, writeError() says why, and the result is false.
  bool setInt(const std::string& key, int value);
  const std::string& writeError() const { return writeError_; }
  const std::filesystem::path& file() const { return file_; }

  // A settings file larger than this is damaged: it is never read.
  static constexpr std::size_t kMaxFileSize = 4096;

  // XDG_DATA_HOME/pedalworks, else ~/.local/share/pedalworks; PEDALWORKS_DATA_DIR wins.
  static std::filesystem::path defaultDirectory();

 private:
  void load();
  bool save(const std::map<std::string, int>& values);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  std::string writeError_;
};

}  // namespace pw
