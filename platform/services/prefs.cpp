#include "platform/services/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace pw {
namespace {

constexpr const char* kHeader = "pedalworks-settings 1";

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
    if (space == std::string::npos) return false;
    std::string key = line.substr(0, space), num = line.substr(space + 1);
    int v = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    if (ec != std::errc() || p != num.data() + num.size() || !validKey(key)) return false;
    out[key] = v;
  }
  return sawEnd;  // a file cut short is as bad as a garbled one
}

enum class Found { nothing, text, damaged };

// Reads the settings file when it is a regular file of at most Prefs::kMaxFileSize bytes.
// Anything else (a pipe, a device, a folder, a huge file) is never read: it is damaged and
// `why` says how. Opened without blocking, so a pipe put in its place cannot stop the game.
Found readSmall(const std::filesystem::path& file, std::string& text, std::string& why) {
  constexpr std::size_t cap = Prefs::kMaxFileSize;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Found::nothing;  // a fresh install
    why = std::strerror(errno);
    return Found::damaged;
  }
  auto checked = [&](const struct stat& s) {
    if (!S_ISREG(s.st_mode))
      why = "not a regular file";
    else if (static_cast<std::uintmax_t>(s.st_size) > cap)
      why = "larger than " + std::to_string(cap) + " bytes";
    return why.empty();
  };
  if (!checked(st)) return Found::damaged;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return Found::damaged;
  }
  // Looked at again through the open file: it may have been replaced in between.
  bool ok = ::fstat(fd, &st) == 0 && checked(st);
  char buf[cap + 1];
  std::size_t got = 0;
  while (ok && got <= cap) {
    const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n > 0)
      got += static_cast<std::size_t>(n);
    else if (n == 0)
      break;
    else if (errno != EINTR)
      ok = false, why = std::strerror(errno);
  }
  ::close(fd);
  if (ok && got > cap) ok = false, why = "larger than " + std::to_string(cap) + " bytes";
  if (!ok) return Found::damaged;
  text.assign(buf, got);
  return Found::text;
}

}  // namespace

Prefs::Prefs(std::filesystem::path dir) : dir_(std::move(dir)) {
  if (dir_.empty()) return;
  file_ = dir_ / "settings";
  load();
}

std::filesystem::path Prefs::defaultDirectory() {
  if (const char* d = std::getenv("PEDALWORKS_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::filesystem::path(x) / "pedalworks";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local/share/pedalworks";
  return std::filesystem::path(".pedalworks");
}

void Prefs::load() {
  std::string text, why;
  switch (readSmall(file_, text, why)) {
    case Found::nothing:
      return;
    case Found::text:
      if (std::map<std::string, int> parsed; parse(text, parsed)) {
        values_ = std::move(parsed);
        return;
      }
      break;
    case Found::damaged:
      break;
  }
  // Keep the damaged file for a look later; the game starts as on a fresh install.
  auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  auto aside = file_;
  aside += ".corrupt-" + std::to_string(stamp);
  std::cerr << "pedalworks: settings file " << file_ << " is damaged"
            << (why.empty() ? "" : " (" + why + ")");
  if (::rename(file_.c_str(), aside.c_str()) == 0)
    std::cerr << "; moved aside to " << aside << " and starting with fresh settings\n";
  else
    std::cerr << "; it could not be moved aside (" << std::strerror(errno)
              << "); starting with fresh settings\n";
}

int Prefs::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::setInt(const std::string& key, int value) {
  if (!validKey(key)) {
    writeError_ = "refusing settings key \"" + key + "\"";
    std::cerr << "pedalworks: " << writeError_ << '\n';
    return false;
  }
  std::map<std::string, int> next = values_;
  next[key] = value;
  if (!file_.empty() && !save(next)) return false;
  values_ = std::move(next);
  return true;
}

bool Prefs::save(const std::map<std::string, int>& values) {
  std::string text = std::string(kHeader) + "\n";
  for (auto& [k, v] : values) text += k + " " + std::to_string(v) + "\n";
  text += "end\n";
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  // A temporary name of this write's own: another game writing to the same folder never
  // writes into it, and a reader only ever finds whole files under the real name.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tmp = file_;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;  // a name left by an earlier process: the next one
  }
  int failure = fd < 0 ? errno : 0;
  for (std::size_t done = 0; !failure && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n == 0 || errno != EINTR)
      failure = n == 0 ? EIO : errno;
  }
  if (!failure && ::fsync(fd) != 0) failure = errno;
  if (fd >= 0 && ::close(fd) != 0 && !failure) failure = errno;
  if (!failure && ::rename(tmp.c_str(), file_.c_str()) != 0) failure = errno;
  if (failure) {
    if (fd >= 0) ::unlink(tmp.c_str());
    writeError_ =
        "could not write settings to " + file_.string() + " (" + std::strerror(failure) + ")";
    std::cerr << "pedalworks: " << writeError_ << '\n';
    return false;
  }
  // Make the rename itself durable.
  if (int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  writeError_.clear();
  return true;
}

}  // namespace pw
