/*
 * Streams the whole file into a string buffer, then moves the text out uncopied.
 */
#include "platform/base/file_text.h"

#include <fstream>
#include <sstream>

namespace pw {

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace pw
