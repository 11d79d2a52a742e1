#pragma once
#include <stdexcept>
#include <string>

namespace pw {

// Scene data that cannot be used: names the file and the place in it.
struct SceneDataError : std::runtime_error {
  SceneDataError(const std::string& file, const std::string& where, const std::string& what)
      : std::runtime_error(file + (where.empty() ? "" : " at " + where) + ": " + what) {}
};

}  // namespace pw
