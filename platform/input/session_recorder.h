#pragma once
// Writes a played session as control commands that --script replays to the same frames:
// runs of frames without input change become one "step", every other frame its own
// command. The session is played at fixed 1/60 s frames while it is recorded.
//
// Each command is written as its frame is played, so a game killed at any moment leaves the
// session up to the frame before. A write that fails (a full disk) ends the recording: the
// file is removed, as a session cut short would replay to another end, and error() says why.
#include <cstdint>
#include <string>

namespace pw {

class SessionRecorder {
 public:
  // header: comment lines to start the file with (how to replay it).
  SessionRecorder(const std::string& file, const std::string& header);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  bool ok() const { return error_.empty(); }
  // "cannot write FILE: why", empty while every write has succeeded.
  const std::string& error() const { return error_; }
  // One frame's command; "" for a frame without input change.
  void frame(const std::string& command);
  // Writes the frames without input change since the last command.
  void flush();

 private:
  void write(const std::string& text);

  std::string file_;
  int fd_ = -1;
  bool removable_ = false;  // a regular file, not a device such as /dev/null
  std::string error_;
  static constexpr std::uint64_t kLongestStep = 3600 * 60;
  std::uint64_t idleFrames_ = 0;
};

}  // namespace pw
