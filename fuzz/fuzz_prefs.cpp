// The settings reader on one input written as the settings file of a private folder.
// A damaged file is moved aside and the game starts fresh: reading must never fail.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz/fuzz_common.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = pwfuzz::privateDir("pw-fuzz-prefs");
  static pwfuzz::Cleanup cleanup{dir};
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  pwfuzz::writeFile(dir / "settings", std::string_view(reinterpret_cast<const char*>(data), size));

  pw::Prefs prefs(dir);
  const int first = prefs.getInt("FirstTimeGamePlay");
  // What was read must survive being written back and read again.
  prefs.setInt("ConsentSet", prefs.getInt("ConsentSet"));
  pw::Prefs again(dir);
  if (again.getInt("FirstTimeGamePlay") != first) __builtin_trap();
  return 0;
}
