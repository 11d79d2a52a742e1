#pragma once
// Where the game's scene data, art and sounds are found.
#include <filesystem>
#include <optional>

namespace pedalworks {

// The folder given by --scenes, else PEDALWORKS_SCENES, else the one installed beside the
// executable (PREFIX/share/pedalworks for PREFIX/bin/pedalworks), else the build folder's
// link to the source tree's scenes.
std::filesystem::path sceneFolder(const std::optional<std::filesystem::path>& given);

}  // namespace pedalworks
