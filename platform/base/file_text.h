#pragma once
// A small file's whole contents, for the pictures' SVG text: read once, handed to whoever
// rasterises it.
#include <filesystem>
#include <string>

namespace pw {

// The file's bytes as they are; empty when it cannot be read (the caller says so).
std::string fileText(const std::filesystem::path& file);

}  // namespace pw
