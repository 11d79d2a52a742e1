#pragma once
// The game's own diagnostic lines, kept apart from engine warnings (which go to stderr).
#include <string>
#include <utility>
#include <vector>

namespace pw {

struct LogLine {
  double t = 0;
  std::string text;
};

class GameLog {
 public:
  void write(double t, std::string text);
  // The lines since the last take.
  std::vector<LogLine> take() { return std::exchange(lines_, {}); }
  // Echo each line to stdout (a plain run); keep them for the control protocol.
  void setEcho(bool on) { echo_ = on; }
  void setKeep(bool on) { keep_ = on; }

 private:
  static constexpr std::size_t kMaxKept = 100000;  // a per-frame line must not grow forever
  std::vector<LogLine> lines_;
  bool echo_ = false;
  bool keep_ = false;
};

// Engine warnings: stderr, each distinct text once per process.
void warnOnce(const std::string& text);

}  // namespace pw
