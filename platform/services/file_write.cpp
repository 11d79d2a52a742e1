#include "platform/services/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace pw {

int writeAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n == 0)
      return EIO;
    else if (errno != EINTR)
      return errno;
  }
  return 0;
}

std::string replaceFile(const std::filesystem::path& file, std::string_view bytes) {
  // A name of this write's own: another writer in the same folder never writes into it.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;  // a name left by an earlier process: the next one
  }
  int failure = fd < 0 ? errno : writeAll(fd, bytes);
  // A full disk may only tell at the sync or the close.
  if (!failure && ::fsync(fd) != 0) failure = errno;
  if (fd >= 0 && ::close(fd) != 0 && !failure) failure = errno;
  if (!failure && ::rename(tmp.c_str(), file.c_str()) != 0) failure = errno;
  if (failure) {
    if (fd >= 0) ::unlink(tmp.c_str());
    return std::strerror(failure);
  }
  // Makes the rename itself durable.
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return "";
}

std::string writeOutputFile(const std::filesystem::path& file, std::string_view bytes) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
    // Through a link, the file it leads to is replaced, not the link.
    std::error_code ec;
    const std::filesystem::path real =
        std::filesystem::is_symlink(file, ec) ? std::filesystem::weakly_canonical(file, ec) : file;
    return replaceFile(ec ? file : real, bytes);
  }
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  // Opened without blocking, so a pipe nobody reads fails instead of waiting for ever.
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int failure = writeAll(fd, bytes);
  if (::close(fd) != 0 && !failure) failure = errno;
  return failure ? std::strerror(failure) : "";
}

}  // namespace pw
