/*
 * Percent-encodes text for URLs and hands web links to the desktop through xdg-open. A link is
 * recorded before the checks, so urls_ also holds those not opened.
 */
#include "device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace pw {

std::string percentEncode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    // Works byte by byte: a space becomes %20, and é, two bytes in UTF-8, becomes %C3%A9.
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
  if (!opensUrls) return;
  // Only web addresses, and handed over as one argument: nothing in it reaches a shell.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    int status;
    waitpid(pid, &status, WNOHANG);
  }
}

}  // namespace pw
