#pragma once
// The game's sound written out for listening and measuring without running the game.
#include <filesystem>
#include <string>

namespace pw {

// Every clip of sceneRoot/sounds as a WAV file in dir (created if missing), as played: the
// samples the mixer is handed at their source's volume; and in dir/overlaps the loudest
// overlaps as the mixer sums them. An empty string, or what went wrong.
std::string exportSounds(const std::filesystem::path& sceneRoot, const std::filesystem::path& dir);

}  // namespace pw
