// What the game writes on request (screenshots, a recorded session, exported sounds) onto a
// disk that is full or cannot be written: an error answer or a message and a non-zero exit,
// and nothing left under the asked name, neither a file cut short nor a temporary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fixture.h"
#include "platform/input/session_recorder.h"

namespace {

namespace fs = std::filesystem;

struct DiskRun {
  int exitCode = -1;
  std::string out, err, left;  // left: what the target folder holds afterwards
};

// DISK in a case's text stands for the folder under test.
std::string onDisk(std::string text, const fs::path& disk) {
  for (std::size_t at; (at = text.find("DISK")) != std::string::npos;)
    text.replace(at, 4, disk.string());
  return text;
}

// Runs the game with args in a mount namespace of its own where dir/disk is a tmpfs of 64 KB
// ("full": filled up first; "read-only": mounted so), or without one for "none". Nothing
// when the machine allows no namespace.
std::optional<DiskRun> runOn(const std::string& disk, const fs::path& dir, const std::string& args,
                             const std::string& input) {
  fs::create_directory(dir / "disk");
  std::string mount;
  if (disk == "full" || disk == "tmpfs")
    mount = "mount -t tmpfs -o size=64k tmpfs " + (dir / "disk").string() + " && ";
  if (disk == "full") mount += "(cat /dev/zero > " + (dir / "disk/fill").string() + "; true) && ";
  if (disk == "read-only")
    mount = "mount -t tmpfs -o ro,size=64k tmpfs " + (dir / "disk").string() + " && ";
  const std::string feed = input.empty() ? "" : "printf \"" + input + "\" | ";
  const std::string inner = mount + "{ " + feed + PW_BINARY + " " + args + " > " +
                            (dir / "out").string() + " 2> " + (dir / "err").string() +
                            "; rc=$?; ls -A " + (dir / "disk").string() + " | grep -vx fill > " +
                            (dir / "left").string() + "; exit $rc; }";
  const std::string cmd =
      disk == "none" ? "sh -c '" + inner + "'" : "unshare -rm sh -c '" + inner + "' 2>/dev/null";
  const int status = std::system(cmd.c_str());
  auto slurp = [&](const char* name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  DiskRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp("out"), slurp("err"),
            slurp("left")};
  fs::remove_all(dir);
  if (disk != "none" && r.out.empty() && r.err.empty()) return std::nullopt;  // no namespace
  return r;
}

TEST(FullDisk, AWriteThatFailsIsReportedAndLeavesNothingUnderTheName) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  struct Case {
    const char* disk;  // none, tmpfs, full or read-only
    std::string args;
    std::string input;  // control commands, each ending in \\n
    int exitCode;
    std::string says;       // on stdout for a control session, else on stderr
    std::string left = "";  // in the folder afterwards
  };
  const std::string data = " --data-dir DISK/../data";
  const std::string control = "--headless --control" + data;
  const Case cases[] = {
      {"none", control, "shot /dev/full\\nscene\\n", 0,
       R"({"error":"cannot write /dev/full: No space left on device"})"
       "\n"
       R"({"index":0,"scene":"Scene1"})"},
      {"tmpfs", control, "shot DISK/a.png\\n", 0,
       R"({"error":"cannot write DISK/a.png: No space left on device"})"},
      {"read-only", control, "shot DISK/a.png\\n", 0, "Read-only file system"},
      {"none", "--screenshot /dev/full --at 0.1" + data, "", 1,
       "pedalworks: cannot write /dev/full: No space left on device"},
      {"tmpfs", "--screenshot DISK/a.png --at 0.1" + data, "", 1, "No space left on device"},
      {"none", "--record /dev/full --seconds 0.2" + data, "", 73,
       "pedalworks: cannot write /dev/full: No space left on device"},
      {"full", "--record DISK/s.txt --seconds 0.2" + data, "", 73, "No space left on device"},
      {"read-only", "--record DISK/s.txt --seconds 0.2" + data, "", 73, "Read-only file system"},
      // Clips written whole stay; the one that did not fit is not there at all.
      {"tmpfs", "--export-sounds DISK", "", 1, "No space left on device",
       "click.wav\noverlaps\n"},
  };
  int unmounted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.disk) + ": " + c.args);
    const fs::path dir = pwtest::freshDir("pw-disk");
    const fs::path disk = dir / "disk";
    const std::optional<DiskRun> r =
        runOn(c.disk, dir, onDisk(c.args, disk), onDisk(c.input, disk));
    fs::remove_all(dir);
    if (!r) {
      ++unmounted;
      continue;
    }
    EXPECT_EQ(r->exitCode, c.exitCode) << r->err;
    const std::string& said = c.args.rfind("--headless --control", 0) == 0 ? r->out : r->err;
    EXPECT_NE(said.find(onDisk(c.says, disk)), std::string::npos) << said;
    EXPECT_EQ(r->left, c.left) << "nothing left under the asked name, nor a temporary";
  }
  if (unmounted) std::printf("%d rows skipped: no mount namespace on this machine\n", unmounted);
}

// A session whose file stops taking writes part of the way through: the recorder says so and
// leaves no session cut short to replay.
TEST(FullDisk, ARecordingThatStopsBeingWrittenIsRemoved) {
  const fs::path dir = pwtest::freshDir("pw-disk");
  const fs::path file = dir / "session.txt";
  // The file may not grow past 4 KB: a write beyond fails as on a full disk.
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  {
    pw::SessionRecorder recorder(file.string(), "# a session\n");
    EXPECT_TRUE(recorder.ok());
    int frames = 0;
    for (; recorder.ok() && frames < 10000; ++frames) recorder.frame("move 1.25 -2.5");
    EXPECT_LT(frames, 10000);
    EXPECT_TRUE(fs::exists(file) || !recorder.ok());
    EXPECT_EQ(recorder.error(), "cannot write " + file.string() + ": File too large");
    EXPECT_FALSE(fs::exists(file));
    recorder.frame("release");  // nothing more is written, and nothing fails
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldSignal);
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

}  // namespace
