#include "platform/services/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// Whatever it was before, the variable reads as set inside the scope and as before after it:
// a value left behind would reach every process the game starts.
TEST(ScopedEnvironment, SetsForItsLifetimeAndPutsBackWhatWasThere) {
  const char* name = "PEDALWORKS_SCOPED_ENVIRONMENT_TEST";
  for (const std::optional<std::string>& before :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("/home/someone/.XCompose")}) {
    if (before)
      setenv(name, before->c_str(), 1);
    else
      unsetenv(name);
    {
      pw::ScopedEnvironment scoped(name, "/dev/null");
      EXPECT_EQ(env(name), std::optional<std::string>("/dev/null"));
    }
    EXPECT_EQ(env(name), before);
  }
  unsetenv(name);
}

}  // namespace
