#pragma once
// Runs the game's executable with arguments and collects what it wrote.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pwtest {

struct BinaryRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// The executable's exit code and the lines of one of its streams (the other is dropped).
inline BinaryRun runBinary(const std::string& args, bool stderrLines) {
  const std::string cmd =
      std::string(PW_BINARY) + " " + args + (stderrLines ? " 2>&1 >/dev/null" : " 2>/dev/null");
  BinaryRun r;
  FILE* p = popen(cmd.c_str(), "r");
  std::string current;
  for (int c; (c = std::fgetc(p)) != EOF;) {
    if (c != '\n') {
      current.push_back(static_cast<char>(c));
    } else {
      r.lines.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) r.lines.push_back(current);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace pwtest
