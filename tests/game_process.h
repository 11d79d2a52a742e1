#pragma once
// The game's executable run as a process of its own under the control protocol, asked one
// command at a time, so a test can interleave two games on one folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pwtest {

class GameProcess {
 public:
  // args after the executable's name; stderr goes to errFile. asNobody: the game runs as
  // user 65534, for a root test run that wants permissions to count.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& errFile,
              bool asNobody = false)
      : errFile_(errFile) {
    // Made before the fork: the child of a process with threads may only call the system.
    std::vector<char*> argv{const_cast<char*>(PW_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
      if (asNobody && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534)))
        ::_exit(126);
      ::execv(PW_BINARY, argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~GameProcess() { finish(); }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // One command and its one answer line ("" when the game has ended).
  std::string ask(const std::string& line) {
    if (!to_ || !from_) return "";
    std::fputs((line + "\n").c_str(), to_);
    std::fflush(to_);
    std::string answer;
    for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) answer.push_back(char(c));
    return answer;
  }
  // Ends its input and waits for it: its exit code, -1 when a signal ended it.
  int finish() {
    if (to_) std::fclose(to_), to_ = nullptr;
    if (from_) std::fclose(from_), from_ = nullptr;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return code_;
  }
  std::string errors() const {
    std::ifstream in(errFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path errFile_;
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  int code_ = -1;
};

}  // namespace pwtest
