/*
 * Keeps named integers in a map and mirrors them to a small text file. The constructor loads the
 * file once, reads are then served from memory, and each accepted change writes the whole map out
 * again. Loading accepts a file only when every line fits the format save() writes, so parse() and
 * save() must change together.
 */
#include "prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace pw {
namespace {

constexpr const char* kHeader = "pedalworks-settings 1";

// Letters, digits, '_' and '-' only, so a key can't contain the space or newline that separates
// entries in the file.
bool validKey(const std::string& k) {
  if (k.empty() || k.size() > 64) return false;
  for (char c : k)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Parses "KEY VALUE" lines after the header; any other content marks the file corrupt.
bool parse(const std::string& text, std::map<std::string, int>& out) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  bool sawEnd = false;
  while (std::getline(in, line)) {
    if (sawEnd) return false;
    if (line == "end") {
      sawEnd = true;
      continue;
    }
    auto space = line.find(' ');
    // A blank line has no space either, so it too marks the file as damaged.
    if (space == std::string::npos) return false;
    std::string key = line.substr(0, space), num = line.substr(space + 1);
    int v = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    // The number must fill the rest of the line: "12x" stops early and fails, and a value too big
    // for int sets ec. A repeated key passes, and its last value stays.
    if (ec != std::errc() || p != num.data() + num.size() || !validKey(key)) return false;
    out[key] = v;
  }
  return sawEnd;  // a file cut short is as bad as a garbled one
}

}  // namespace

Prefs::Prefs(std::filesystem::path dir) : dir_(std::move(dir)) {
  if (dir_.empty()) return;
  file_ = dir_ / "settings";
  load();
}

std::filesystem::path Prefs::defaultDirectory() {
  // Used as it stands, with no subdirectory added; a variable that is set but empty counts as
  // unset, here and below.
  if (const char* d = std::getenv("PEDALWORKS_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::filesystem::path(x) / "pedalworks";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local/share/pedalworks";
  return std::filesystem::path(".pedalworks");
}

void Prefs::load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  // Parsed into a separate map, so a file that fails halfway leaves none of its entries in
  // values_.
  std::map<std::string, int> parsed;
  if (in && parse(buf.str(), parsed)) {
    values_ = std::move(parsed);
    return;
  }
  // Keep the damaged file for a look later; the game starts as on a fresh install.
  auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  auto aside = file_;
  aside += ".corrupt-" + std::to_string(stamp);
  std::filesystem::rename(file_, aside, ec);
  std::cerr << "pedalworks: settings file " << file_ << " is damaged; moved aside to " << aside
            << " and starting with fresh settings\n";
}

int Prefs::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
  if (!validKey(key)) {
    std::cerr << "pedalworks: refusing settings key \"" << key << "\"\n";
    return;
  }
  // The map changes before the write, so the new value holds for this run even if saving fails.
  values_[key] = value;
  save();
}

void Prefs::save() const {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string text = std::string(kHeader) + "\n";
  for (auto& [k, v] : values_) text += k + " " + std::to_string(v) + "\n";
  text += "end\n";
  // The temporary file sits beside the real one, because rename can replace a file only within one
  // filesystem.
  auto tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    // write may take only part of the text, so the loop goes on from the bytes already done.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (fd >= 0) ::close(fd);
  if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0) ok = false;
  if (ok) {  // make the rename itself durable
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  } else {
    std::cerr << "pedalworks: could not write settings to " << file_ << "\n";
    ::unlink(tmp.c_str());
  }
}

}  // namespace pw
