/*
 * Decides by names alone: device files on Linux, and known substrings in the renderer string.
 */
#include "platform/services/graphics_device.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pw {

bool gpuDevicePresent() {
#ifdef __linux__
  // With the error code, a missing /dev/dri does not throw: the loop runs zero times and
  // /dev/nvidia0 decides.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

bool rastersOnTheCpu(const std::string& glRenderer) {
  std::string s = glRenderer;
  // Lower-cased because the names below are: "SwiftShader" then matches "swiftshader".
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
    if (s.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace pw
