#pragma once
// Numbered families of scene objects: stem + number, "endpar" + 1 is "endpar1".
#include <string>
#include <string_view>

inline std::string numbered(std::string_view stem, int n) {
  std::string name(stem);
  name += std::to_string(n);
  return name;
}
