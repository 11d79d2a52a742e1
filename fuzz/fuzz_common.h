#pragma once
// Shared by the fuzz targets: a private folder on tmpfs when there is one, and file writes.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace pwfuzz {

// A fresh folder of this process's own, under /dev/shm when present (no disk writes).
inline std::filesystem::path privateDir(const std::string& stem) {
  std::error_code ec;
  std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string tmpl = (base / (stem + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) abort();
  return tmpl;
}

inline void writeFile(const std::filesystem::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The input cut at NUL bytes into at most n parts; missing parts are empty.
inline std::vector<std::string_view> splitParts(const std::uint8_t* data, std::size_t size,
                                                std::size_t n) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < n) {
    std::size_t cut = all.find('\0');
    if (cut == std::string_view::npos) break;
    parts.push_back(all.substr(0, cut));
    all.remove_prefix(cut + 1);
  }
  parts.push_back(all);
  parts.resize(n);
  return parts;
}

// Removes the folder when the process ends normally.
struct Cleanup {
  std::filesystem::path dir;
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace pwfuzz
