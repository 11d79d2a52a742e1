#pragma once
// The game's sound written out for listening and measuring without running the game.
#include <filesystem>
#include <string>

namespace pw {

// Every clip of sceneRoot/sounds as a WAV file in dir (created if missing), as played: the
// samples the mixer is handed at their source's volume; and in dir/overlaps the game's loudest
// moments as the mixer sums them over the music at its loudest, that stretch of the music
// alone (bed.wav), and limiter.txt: for each moment the limiter's deepest reduction (dB), how
// long it held the sum down by more than 0.1 dB (ms) and the samples it clipped. An empty
// string, or what went wrong.
std::string exportSounds(const std::filesystem::path& sceneRoot, const std::filesystem::path& dir);

}  // namespace pw
