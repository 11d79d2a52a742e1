#pragma once
// 16-bit PCM WAV files at the synthesiser's rate: how clips leave the game for listening
// and measuring.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pw {

struct WavData {
  int channels = 0;
  int rate = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// An empty string, or what went wrong.
std::string writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
                     int channels);
// Reads back what writeWav writes (PCM 16-bit); false for anything else.
bool readWav(const std::filesystem::path& file, WavData& out);

}  // namespace pw
