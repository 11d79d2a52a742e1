#include "platform/services/device.h"

#include <cctype>
#include <cstdio>

namespace pw {

std::string percentEncode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

void Device::openUrl(const std::string& url) {
  urls_.push_back(url);
  // Only web addresses leave the game: nothing else can start a program.
  if (pageOpener && (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0))
    pageOpener(url);
}

}  // namespace pw
