#pragma once
// The control protocol: one command per line in, exactly one JSON line out. Tests,
// scripted demos and QA drive the game with it; recorded sessions are written in it.
#include <functional>
#include <string>

namespace pw {

class Engine;

class ControlSession {
 public:
  // frame runs one fixed frame (and draws it when there is a window); shot writes a
  // screenshot and returns an error text, empty on success.
  ControlSession(Engine& engine, std::function<void()> frame,
                 std::function<std::string(const std::string&)> shot = {});

  // Handles one command line and returns its answer (one JSON object, no newline).
  std::string handle(const std::string& line);
  bool quitRequested() const { return quit_; }

 private:
  void frames(int n);
  std::string timeAnswer() const;

  Engine& engine_;
  std::function<void()> frame_;
  std::function<std::string(const std::string&)> shot_;
  bool quit_ = false;
};

}  // namespace pw
