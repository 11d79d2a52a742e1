#pragma once
// Writes a played session as control commands that --script replays to the same frames:
// runs of frames without input change become one "step", every other frame its own
// command. The session is played at fixed 1/60 s frames while it is recorded.
#include <cstdint>
#include <fstream>
#include <string>

namespace pw {

class SessionRecorder {
 public:
  // header: comment lines to start the file with (how to replay it).
  SessionRecorder(const std::string& file, const std::string& header);
  ~SessionRecorder();
  bool ok() const { return static_cast<bool>(out_); }
  // One frame's command; "" for a frame without input change.
  void frame(const std::string& command);
  void flush();

 private:
  std::ofstream out_;
  static constexpr std::uint64_t kLongestStep = 3600 * 60;
  std::uint64_t idleFrames_ = 0;
};

}  // namespace pw
