#pragma once
// An environment variable set for a while and put back as it was (unset again when it was
// unset), so that what a library reads while it starts does not reach the processes the game
// starts later, such as the browser it opens. The environment is the process's: set it before
// other threads start, and end it where no other thread reads the environment.
#include <optional>
#include <string>

namespace pw {

class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
};

}  // namespace pw
