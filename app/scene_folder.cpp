/*
 * Picks the scene folder by trying sources in turn; only the installed folder is checked to exist,
 * the other answers are returned as they are.
 */
#include "app/scene_folder.h"

#include <cstdlib>
#include <system_error>

#ifndef PW_DATA_FROM_BIN
#define PW_DATA_FROM_BIN "../share/pedalworks"
#endif

namespace pedalworks {

std::filesystem::path sceneFolder(const std::optional<std::filesystem::path>& given) {
  if (given) return *given;
  if (const char* s = std::getenv("PEDALWORKS_SCENES"); s && *s) return s;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "scenes";  // no /proc: the working folder's
  const std::filesystem::path installed = exe.parent_path() / PW_DATA_FROM_BIN;
  // With the default, /usr/bin/pedalworks leads to /usr/bin/../share/pedalworks, which is tidied
  // to /usr/share/pedalworks.
  if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
  return exe.parent_path() / "scenes";
}

}  // namespace pedalworks
