#pragma once
// The control protocol: one command per line in, exactly one JSON line out. Tests,
// scripted demos and QA drive the game with it; recorded sessions are written in it.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/base/math.h"

namespace pw {

class Engine;

// A command line longer than this is answered with an error, and the session goes on.
constexpr std::size_t kMaxCommandLine = 64 * 1024;

// Reads the next line of in without its newline; false at the end. Of a line longer than
// kMaxCommandLine only the start is kept (enough for ControlSession::handle to refuse it), so
// a line without an end costs no more memory than that.
bool readCommandLine(std::istream& in, std::string& line);

class ControlSession {
 public:
  // frame runs one fixed frame (and draws it when there is a window); shot writes a
  // screenshot and returns an error text, empty on success.
  ControlSession(Engine& engine, std::function<void()> frame,
                 std::function<std::string(const std::string&)> shot = {});

  // Handles one command line and returns its answer (one JSON object, no newline).
  std::string handle(const std::string& line);
  bool quitRequested() const { return quit_; }
  // Where `where NAME` answers: a world point in the front end's own pixels. Unset, the
  // pixels of the 1280 x 720 picture that a run without a window stands for.
  void setPixels(std::function<Vec2(Vec2 world)> toPixels) { toPixels_ = std::move(toPixels); }

 private:
  void frames(int n);
  std::string timeAnswer() const;

  Engine& engine_;
  std::function<void()> frame_;
  std::function<std::string(const std::string&)> shot_;
  std::function<Vec2(Vec2)> toPixels_;
  bool quit_ = false;
};

}  // namespace pw
