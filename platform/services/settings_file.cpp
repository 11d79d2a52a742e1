#include "platform/services/settings_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/services/file_write.h"

namespace pw {
namespace {

enum class Found { nothing, text, damaged, unreadable };

// Reads the settings file when it is a regular file of at most kMaxSettingsBytes. Anything
// else (a pipe, a device, a folder, a huge file) is never read: it is damaged, and `why`
// says how. Opened without blocking, so a pipe put in its place cannot stop the game.
Found readSmall(const std::filesystem::path& file, std::string& text, std::string& why) {
  constexpr std::size_t cap = kMaxSettingsBytes;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Found::nothing;  // a fresh install
    why = std::strerror(errno);
    return Found::unreadable;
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
    return Found::unreadable;
  }
  // Looked at again through the open file: it may have been replaced in between.
  Found found = ::fstat(fd, &st) == 0 && checked(st) ? Found::text : Found::damaged;
  char buf[cap + 1];
  std::size_t got = 0;
  while (found == Found::text && got <= cap) {
    const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n > 0)
      got += static_cast<std::size_t>(n);
    else if (n == 0)
      break;
    else if (errno != EINTR)
      found = Found::unreadable, why = std::strerror(errno);
  }
  ::close(fd);
  if (found == Found::text && got > cap)
    found = Found::damaged, why = "larger than " + std::to_string(cap) + " bytes";
  if (found == Found::text) text.assign(buf, got);
  return found;
}

// What the file holds now; nothing when it is damaged (said on stderr, and the file kept
// for a look later, moved aside) or cannot be read (`unreadable` says why).
std::optional<SettingsValues> readNow(const std::filesystem::path& file, std::string& unreadable) {
  std::string text, why;
  const Found found = readSmall(file, text, why);
  if (found == Found::nothing) return SettingsValues{};
  if (found == Found::text)
    if (std::optional<SettingsValues> v = parseSettings(text)) return v;
  if (found == Found::unreadable) {
    unreadable = why;
    return std::nullopt;
  }
  auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  auto aside = file;
  aside += ".corrupt-" + std::to_string(stamp);
  std::cerr << "pedalworks: settings file " << file << " is damaged"
            << (why.empty() ? "" : " (" + why + ")");
  if (::rename(file.c_str(), aside.c_str()) == 0)
    std::cerr << "; moved aside to " << aside << " and starting with fresh settings\n";
  else
    std::cerr << "; it could not be moved aside (" << std::strerror(errno)
              << "); starting with fresh settings\n";
  return std::nullopt;
}

// The advisory lock that every change of the settings is made under: another game holds it
// only for the moment of one change.
class Lock {
 public:
  static std::optional<Lock> take(const std::filesystem::path& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int locked = fd < 0 ? -1 : 0;
    while (fd >= 0 && (locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked == 0) return Lock(fd);
    why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  Lock(Lock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  ~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  }

 private:
  explicit Lock(int fd) : fd_(fd) {}
  int fd_;
};

// A game writes its temporary files only while it holds the lock, so with the lock held
// every one left is a leftover of a game killed in the middle of a write. The one of a
// process still running is kept all the same (a game that does not lock may be writing it).
void removeLeftovers(const std::filesystem::path& dir) {
  constexpr std::string_view stem = "settings.tmp-";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(stem)) continue;
    const char* from = name.data() + stem.size();
    const char* to = name.data() + name.size();
    pid_t pid = 0;
    auto [p, err] = std::from_chars(from, to, pid);
    if (err != std::errc() || p == to || *p != '-' || pid <= 0) continue;
    if (::kill(pid, 0) == 0 || errno == EPERM) continue;  // alive
    std::filesystem::remove(e.path(), ec);
  }
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path dir)
    : dir_(std::move(dir)), file_(dir_ / "settings"), lock_(dir_ / "settings.lock") {}

SettingsValues SettingsFile::load() {
  // A folder that is not there yet holds nothing; it is made by the first change.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir_, ec)) return {};
  // Without the lock (a read-only folder) the file is read all the same: it is only ever
  // replaced whole.
  std::string why, unreadable;
  const std::optional<Lock> lock = Lock::take(lock_, why);
  if (lock) removeLeftovers(dir_);
  std::optional<SettingsValues> v = readNow(file_, unreadable);
  if (!unreadable.empty())
    std::cerr << "pedalworks: settings file " << file_ << " cannot be read (" << unreadable
              << "); running on default settings and leaving the file as it is\n";
  return v.value_or(SettingsValues{});
}

std::variant<SettingsValues, std::string> SettingsFile::change(const std::string& key, int value,
                                                               const SettingsValues& known) {
  const std::string head = "could not write settings to " + file_.string() + " (";
  if (!validSettingsKey(key)) return "refusing settings key \"" + key + "\"";
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string why, unreadable;
  const std::optional<Lock> lock = Lock::take(lock_, why);
  if (!lock) return head + "its lock " + lock_.filename().string() + ": " + why + ")";
  std::optional<SettingsValues> now = readNow(file_, unreadable);
  // A file that cannot be read is never written over: the settings in it would be lost.
  if (!unreadable.empty()) return head + "the file cannot be read: " + unreadable + ")";
  auto changed = changeSettings(now ? std::move(*now) : known, key, value);
  if (auto* err = std::get_if<std::string>(&changed)) return head + *err + ")";
  SettingsChange& c = std::get<SettingsChange>(changed);
  if (std::string err = replaceFile(file_, c.text); !err.empty()) return head + err + ")";
  return std::move(c.values);
}

}  // namespace pw
