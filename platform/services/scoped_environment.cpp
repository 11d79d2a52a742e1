/*
 * Swaps a variable's value at construction and restores it at destruction.
 */
#include "platform/services/scoped_environment.h"

#include <cstdlib>
#include <utility>

namespace pw {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)) {
  // Copied before setenv, which may invalidate the pointer from getenv.
  if (const char* v = std::getenv(name_.c_str())) before_ = v;
  setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (before_)
    setenv(name_.c_str(), before_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

}  // namespace pw
