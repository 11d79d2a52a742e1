#pragma once
// The executable's options: parsed into what the run needs, or the exit code that ends it
// at once (0 after --help or --version, 64 for anything it does not understand).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

#include "platform/run_options.h"

namespace pedalworks {

struct CommandLine {
  pw::RunOptions run;
  std::optional<std::filesystem::path> scenes, dataDir;
  std::optional<std::string> exportSounds;  // the folder to write every clip to, then quit
  std::optional<std::uint64_t> seed;
  std::optional<std::string> language;  // the parents' texts; else the desktop's locale
  bool offline = false;
};

// Help and version go to out; a bad option's message and the usage go to err.
std::variant<CommandLine, int> parseCommandLine(int argc, const char* const* argv,
                                                std::ostream& out, std::ostream& err);

}  // namespace pedalworks
