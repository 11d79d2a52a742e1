/*
 * Counts frames without input and writes them as one step line before the next command, so the
 * lines keep the order of play. Everything goes out through one private method, which closes the
 * file on the first failure and ignores later text.
 */
#include "platform/input/session_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/services/file_write.h"

namespace pw {

SessionRecorder::SessionRecorder(const std::string& file, const std::string& header) : file_(file) {
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "cannot write " + file_ + ": " + std::strerror(errno);
    return;
  }
  struct stat st {};
  removable_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  write(header);
}

SessionRecorder::~SessionRecorder() {
  // Idle frames at the end of the session are still only counted here.
  flush();
  if (fd_ >= 0) ::close(fd_);
}

void SessionRecorder::frame(const std::string& command) {
  if (command.empty()) {
    if (++idleFrames_ >= kLongestStep) flush();  // the protocol steps an hour at most
    return;
  }
  flush();
  write(command + '\n');
}

void SessionRecorder::flush() {
  if (idleFrames_ == 0) return;
  char buf[64];
  // 90 idle frames give "step 1.5".
  std::snprintf(buf, sizeof buf, "step %.9g\n", static_cast<double>(idleFrames_) / 60.0);
  idleFrames_ = 0;
  write(buf);
}

void SessionRecorder::write(const std::string& text) {
  if (fd_ < 0) return;
  const int failure = writeAll(fd_, text);
  if (failure == 0) return;
  error_ = "cannot write " + file_ + ": " + std::strerror(failure);
  ::close(fd_);
  // Keeps later writes and the destructor off the closed descriptor.
  fd_ = -1;
  if (removable_) ::unlink(file_.c_str());
}

}  // namespace pw
