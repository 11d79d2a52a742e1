#include "platform/input/session_recorder.h"

#include <cstdio>

namespace pw {

SessionRecorder::SessionRecorder(const std::string& file, const std::string& header)
    : out_(file, std::ios::trunc) {
  if (out_) out_ << header;
}

SessionRecorder::~SessionRecorder() {
  flush();
}

void SessionRecorder::frame(const std::string& command) {
  if (command.empty()) {
    if (++idleFrames_ >= kLongestStep) flush();  // the protocol steps an hour at most
    return;
  }
  flush();
  out_ << command << '\n';
}

void SessionRecorder::flush() {
  if (idleFrames_ > 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "step %.9g\n", static_cast<double>(idleFrames_) / 60.0);
    out_ << buf;
    idleFrames_ = 0;
  }
  out_.flush();
}

}  // namespace pw
