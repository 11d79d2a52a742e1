// The settings file as others may leave it: something that is not a small regular file, a
// second game writing to the same folder, a folder where nothing can be moved or written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "fixture.h"
#include "game_process.h"
#include "platform/control.h"
#include "platform/services/prefs.h"

namespace {

namespace fs = std::filesystem;

// Puts pw::Prefs in front of folders and files that go wrong, then checks three things: the lines
// it prints, the values it gives and what is left on disk. The first tests use Prefs objects in
// this process, one of them from two threads at once; the next drives real game processes through
// control commands, and the last asks a control session inside this process. Prefs reads and
// reports while it is being constructed, so stderr has to be captured before the object is made.
// Values are checked through a newly made Prefs where the file, not an object's memory, must hold
// them.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A search by rfind from position 0 is a prefix test, so "settings" and "settings.lock" are not
// counted.
std::vector<fs::path> asideIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

// Holds both ends of a FIFO, opened without blocking, so that nothing in this process can
// wait on it for ever: should anything else here open it, a byte is written and the ends let
// go, and that reader finds an end instead of waiting. `opened` tells that it happened.
class FifoGuard {
 public:
  explicit FifoGuard(const fs::path& fifo) {
    // On Linux, opening a FIFO for reading and writing succeeds without waiting for a partner, and
    // while this descriptor is held, another open of either end returns at once too.
    fd_ = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd_, &st);
    // The thread keeps `this`, so the guard must stay where it was built, hence the emplace in the
    // test below. `st` is copied because the constructor's local is gone while the thread still
    // runs.
    watch_ = std::thread([this, st] {
      while (!done_ && !opened) {
        for (auto& e : fs::directory_iterator("/proc/self/fd")) {
          struct stat other {};
          // Skips the guard's own descriptor, which would match itself, and entries whose stat
          // fails because they were closed after being listed.
          if (e.path().filename() == std::to_string(fd_) || ::stat(e.path().c_str(), &other))
            continue;
          // Inode and device together identify the FIFO, so the match holds even after the file
          // has been renamed.
          if (other.st_ino == st.st_ino && other.st_dev == st.st_dev) opened = true;
        }
        std::this_thread::yield();
      }
      // The thread comes here both when the FIFO was opened and when the guard is done, so the
      // descriptor is closed exactly once. The `!` uses the write's result, which a plain cast to
      // void would not do for some compilers' warnings.
      if (opened) (void)!::write(fd_, "x", 1);
      ::close(fd_);
    });
  }
  ~FifoGuard() {
    // Set before the join, or the join would wait on a loop that has no reason to end; a thread
    // left unjoined would terminate the program when destroyed.
    done_ = true;
    watch_.join();
  }
  std::atomic<bool> opened{false};

 private:
  int fd_ = -1;
  std::atomic<bool> done_{false};
  std::thread watch_;
};

TEST(SettingsSharing, OnlyASmallRegularFileIsEverRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::string valid = "pedalworks-settings 1\nFirstTimeGamePlay 1\n";
  const Case cases[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"300 MB without a byte written",
       [](const fs::path& f) {
         // resize_file needs an existing file, so an empty one is made first. The growth to
         // 314,572,800 bytes then takes no real space where the file system supports holes.
         std::ofstream{f};
         fs::resize_file(f, 300u << 20);
       }},
      {"valid settings over the size cap",
       [&](const fs::path& f) {
         std::ofstream out(f);
         out << valid;
         // Counts 12 for each line of 13 bytes, so the file surely passes the cap: with 4,096, n
         // goes from 42 to 4,098 in 338 lines, and 4,440 bytes are written with the end line. It
         // holds FirstTimeGamePlay 1, so the check for 0 below fails if it is read after all.
         for (std::size_t n = valid.size(); n <= pw::Prefs::kMaxFileSize; n += 12)
           out << "ConsentSet 0\n";
         out << "end\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = pwtest::freshDir("pw-prefs");
    const fs::path file = dir / "settings";
    c.make(file);
    std::optional<FifoGuard> guard;
    // The guard must stand before Prefs is constructed, since a blocking open of the FIFO would
    // hang the test. symlink_status looks at the entry itself and does not follow the link to
    // /dev/zero.
    if (fs::is_fifo(fs::symlink_status(file))) guard.emplace(file);
    testing::internal::CaptureStderr();
    std::optional<pw::Prefs> p(std::in_place, dir);
    const std::vector<std::string> err = linesOf(testing::internal::GetCapturedStderr());
    if (guard) {
      EXPECT_FALSE(guard->opened) << "the pipe was opened";
      guard.reset();
    }
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("damaged"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("moved aside to"), std::string::npos) << err[0];
    EXPECT_EQ(p->getInt("FirstTimeGamePlay"), 0) << "fresh settings";
    EXPECT_EQ(asideIn(dir).size(), 1u) << "kept for a look";
    EXPECT_TRUE(p->setInt("FirstTimeGamePlay", 1));
    // The first object is gone before the file is checked, and a second one reads it, so the 1
    // must come from disk.
    p.reset();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(pw::Prefs(dir).getInt("FirstTimeGamePlay"), 1);
    fs::remove_all(dir);
  }
}

TEST(SettingsSharing, TwoGamesOnOneFolderNeverShowAReaderAPartOfAFile) {
  const fs::path dir = pwtest::freshDir("pw-prefs");
  pw::Prefs first(dir), second(dir);
  // Stored before the threads start, so the reader finds a file from its first read on and `whole`
  // can demand the First line.
  ASSERT_TRUE(first.setInt("First", 0));
  // Each writes its own key into what the file holds: a whole file has the other's too.
  const std::regex whole("pedalworks-settings 1\n(First [0-9]+\n)(Second [0-9]+\n)?end\n");
  std::atomic<int> writing{2}, failedWrites{0};
  auto writer = [&](pw::Prefs& p, const std::string& key) {
    // setInt returns true on success, so the negation adds 1 for each failed write. The last value
    // of each key is 300, which the checks after the joins rely on.
    for (int i = 1; i <= 300; ++i) failedWrites += !p.setInt(key, i);
    --writing;
  };
  std::vector<std::string> partReads;
  int reads = 0;
  std::thread a(writer, std::ref(first), "First"), b(writer, std::ref(second), "Second");
  // The second condition guarantees one read even if both writers finish before the loop is
  // reached.
  while (writing > 0 || reads == 0) {
    // Should the file be missing for a moment, the text is empty and does not match, so a gap
    // between two versions counts as a part read too.
    std::ifstream in(dir / "settings", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ++reads;
    if (!std::regex_match(text, whole)) partReads.push_back(text);
  }
  a.join();
  b.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(partReads, std::vector<std::string>{}) << "of " << reads << " reads";
  const pw::Prefs after(dir);
  EXPECT_EQ(after.getInt("First"), 300) << "no write of one undid the other's";
  EXPECT_EQ(after.getInt("Second"), 300);
  std::vector<fs::path> left;
  for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared as a
  // whole list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<fs::path>{"settings", "settings.lock"})) << "no temporary left";
  fs::remove_all(dir);
}

// Two games, each a process of its own, on one data folder: game B starts first and holds
// its copy of the settings while game A changes them.
TEST(SettingsSharing, TwoRunningGamesKeepEveryKeyTheyDidNotChange) {
  struct Step {
    char game;  // 'A' or 'B'
    std::string command;
    std::string answer;  // the whole answer, or the start of an error's text after "~"
  };
  // `before` prepares the folder before either process starts, and `after` looks at it once both
  // have ended.
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> before;
    std::vector<Step> steps;
    std::string saidByB;  // on B's stderr ("" for nothing)
    std::function<void(const fs::path& dir)> after;
  };
  auto settingsFile = [](const fs::path& dir, const std::string& lines) {
    std::ofstream(dir / "settings") << "pedalworks-settings 1\n" << lines << "end\n";
  };
  auto storedPrefs = [](const fs::path& dir) {
    const pw::Prefs p(dir);
    return std::vector<int>{p.getInt("ConsentSet"), p.getInt("Kiosk"), p.getInt("Mute")};
  };
  // Unknown keys that fill the file to 4,086 bytes; a change that would pass 4,096 fails.
  auto nearTheLimit = [&](const fs::path& dir) {
    std::string lines;
    // Four digits throughout keep each line at 12 bytes: 338 lines make 4,056, and with 22 for the
    // header, 4 for "X 0" and 4 for the end line the file has 4,086.
    for (int i = 0; i < 338; ++i) lines += "Other" + std::to_string(1000 + i) + " 0\n";
    settingsFile(dir, lines + "X 0\n");
    ASSERT_EQ(fs::file_size(dir / "settings"), 4086u);
  };
  // Static, so that the last case's two lambdas can share it without a capture.
  static pid_t deadPid = 0;
  const Case cases[] = {
      {"A stores Kiosk 1, then B stores ConsentSet 0 from its older copy",
       [](const fs::path&) {},
       {{'B', "prefs", R"({"ConsentSet":0,"FirstTimeGamePlay":0,"Kiosk":0,"Mute":0,"NoMusic":0,"Scan":0})"},
        {'A', "prefs set Kiosk 1", R"({"Kiosk":1})"},
        {'B', "prefs set ConsentSet 0", R"({"ConsentSet":0})"},
        {'B', "prefs", R"({"ConsentSet":0,"FirstTimeGamePlay":0,"Kiosk":1,"Mute":0,"NoMusic":0,"Scan":0})"}},
       "",
       [&](const fs::path& dir) {
         // In the order storedPrefs gives them: Kiosk is still 1 although B's copy had 0 when it
         // stored ConsentSet.
         EXPECT_EQ(storedPrefs(dir), (std::vector<int>{0, 1, 0}));
       }},
      {"three changes to a file of 4,086 bytes",
       nearTheLimit,
       {{'B', "prefs set Mute 1", R"({"Mute":1})"},
        {'A', "prefs set Kiosk 1", "~could not write settings"},
        {'B', "prefs set ConsentSet 1", "~could not write settings"}},
       "larger than 4096 bytes",
       [&](const fs::path& dir) {
         EXPECT_LE(fs::file_size(dir / "settings"), pw::Prefs::kMaxFileSize);
         testing::internal::CaptureStderr();
         // Only Mute fitted: its 7 bytes bring 4,086 to 4,093, then 8 for Kiosk would make 4,101
         // and 13 for ConsentSet 4,106.
         EXPECT_EQ(storedPrefs(dir), (std::vector<int>{0, 0, 1}));
         EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "read again, not damaged";
       }},
      {"a file the games cannot read",
       [&](const fs::path& dir) {
         settingsFile(dir, "Kiosk 1\n");
         // Only the file is closed off; its folder stays writable, so a rename would still be
         // possible and the check for files moved aside means something.
         fs::permissions(dir / "settings", fs::perms::none);
       },
       {{'B', "prefs", R"({"ConsentSet":0,"FirstTimeGamePlay":0,"Kiosk":0,"Mute":0,"NoMusic":0,"Scan":0})"},
        {'B', "prefs set ConsentSet 0", "~could not write settings"},
        {'A', "prefs set Mute 1", "~could not write settings"}},
       "cannot be read (Permission denied); running on default settings and leaving the file",
       [&](const fs::path& dir) {
         EXPECT_TRUE(asideIn(dir).empty()) << "not moved aside as damaged";
         // Reading must be allowed again before storedPrefs can see the file's contents.
         fs::permissions(dir / "settings", fs::perms::owner_read | fs::perms::owner_write);
         EXPECT_EQ(storedPrefs(dir), (std::vector<int>{0, 1, 0})) << "left as it was";
       }},
      {"temporary files left by a game killed in the middle of a write",
       [](const fs::path& dir) {
         deadPid = ::fork();
         // The child ends at once without running the test program's exit handlers. Once waited
         // for, its number belongs to no running process, while getpid() below names one that is
         // alive.
         if (deadPid == 0) ::_exit(0);
         ::waitpid(deadPid, nullptr, 0);
         std::ofstream(dir / ("settings.tmp-" + std::to_string(deadPid) + "-0")) << "cut sh";
         std::ofstream(dir / ("settings.tmp-" + std::to_string(::getpid()) + "-3")) << "live";
       },
       {{'B', "prefs set Mute 1", R"({"Mute":1})"}},
       "",
       [](const fs::path& dir) {
         EXPECT_FALSE(fs::exists(dir / ("settings.tmp-" + std::to_string(deadPid) + "-0")));
         EXPECT_TRUE(fs::exists(dir / ("settings.tmp-" + std::to_string(::getpid()) + "-3")))
             << "a running process's file is kept";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = pwtest::freshDir("pw-prefs");
    fs::permissions(dir, fs::perms::all);  // the games may run as another user
    c.before(dir);
    // Permissions do not stop root: the games then run as nobody.
    const bool asNobody = ::geteuid() == 0;
    const std::vector<std::string> args{"--headless", "--control", "--data-dir", dir.string()};
    // Beside the data folder, not in it, so the folder holds only what the case and the games put
    // there.
    const fs::path aErr = dir.string() + ".a-err", bErr = dir.string() + ".b-err";
    std::optional<pwtest::GameProcess> a, b(std::in_place, args, bErr, asNobody);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.command);
      // A starts at its first step, not with B, so it reads whatever B has stored by then, as with
      // Mute in the case near the limit.
      if (s.game == 'A' && !a) a.emplace(args, aErr, asNobody);
      const std::string got = (s.game == 'A' ? *a : *b).ask(s.command);
      // "~could not write settings" becomes {"error":"could not write settings and must open the
      // answer; what follows, such as a reason, is left open.
      if (s.answer[0] == '~')
        EXPECT_EQ(got.rfind(R"({"error":")" + s.answer.substr(1), 0), 0u) << got;
      else
        EXPECT_EQ(got, s.answer);
    }
    if (a) {
      EXPECT_EQ(a->finish(), 0);
    }
    EXPECT_EQ(b->finish(), 0);
    // Read after finish(), when B can write no more. Where a case expects nothing, B must have
    // been silent; otherwise the text may stand anywhere in its output.
    const std::string said = b->errors();
    if (c.saidByB.empty())
      EXPECT_EQ(said, "");
    else
      EXPECT_NE(said.find(c.saidByB), std::string::npos) << said;
    c.after(dir);
    fs::remove_all(dir);
    fs::remove(aErr);
    fs::remove(bErr);
  }
}

// A folder where the damaged file cannot be renamed and nothing can be written.
struct Stuck {
  const char* what;
  // True where only permissions stand in the way, which do not hold root back; such a case is
  // skipped for root.
  bool rootCanWrite;
  std::function<fs::path(const fs::path& top)> make;  // the data folder, under `top`
};

const Stuck kStuck[] = {
    {"a read-only folder", true,
     [](const fs::path& top) {
       std::ofstream(top / "settings") << "garbage";
       // The file must be written before this. Read and execute remain, so it can still be found
       // and read, but not renamed or replaced.
       fs::permissions(top, fs::perms::owner_read | fs::perms::owner_exec);
       return top;
     }},
    // The settings file's path fits; any other name in its folder is too long.
    {"a folder at the end of the path length", false,
     [](const fs::path& top) {
       fs::path dir = top;
       const std::size_t want = PATH_MAX - 1 - std::string("/settings").size() - 4;
       while (want - dir.string().size() > 200) dir /= std::string(100, 'd');
       // With a PATH_MAX of 4,096 the folder's path is 4,082 long: "/settings" makes 4,091 and
       // fits in 4,095, "/settings.lock" makes 4,096 and does not. The loop stops with 100 to 200
       // characters to go, so this last name stays within the usual limit of 255.
       dir /= std::string(want - dir.string().size() - 1, 'd');
       fs::create_directories(dir);
       std::ofstream(dir / "settings") << "garbage";
       return dir;
     }},
};

TEST(SettingsSharing, AFailedMoveAndAFailedWriteAreReportedAsFailed) {
  for (const Stuck& c : kStuck) {
    SCOPED_TRACE(c.what);
    if (c.rootCanWrite && ::geteuid() == 0) continue;  // root writes into any folder
    const fs::path top = pwtest::freshDir("pw-prefs");
    const fs::path dir = c.make(top);
    testing::internal::CaptureStderr();
    pw::Prefs p(dir);
    const std::vector<std::string> err = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("could not be moved aside"), std::string::npos) << err[0];
    EXPECT_EQ(err[0].find("moved aside to"), std::string::npos) << err[0];
    EXPECT_TRUE(fs::exists(dir / "settings"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.setInt("FirstTimeGamePlay", 1));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(p.writeError().find("could not write"), std::string::npos) << p.writeError();
    EXPECT_EQ(p.getInt("FirstTimeGamePlay"), 0) << "the value in use is what the file holds";
    // Without write permission on the folder, remove_all could not delete what is in it.
    fs::permissions(top, fs::perms::owner_all);
    fs::remove_all(top);
  }
}

TEST(SettingsSharing, PrefsSetAnswersAnErrorWhenTheWriteFails) {
  pwtest::Stage stage;
  std::ofstream(stage.data / "file") << "";  // a folder inside a regular file cannot exist
  pw::EngineConfig config;
  config.sceneRoot = stage.root;
  // The path leads through a regular file, so creating the folder fails for root as well and the
  // test needs no exception for it.
  config.dataDir = stage.data / "file" / "data";
  pw::Engine engine(config, stage.registry);
  pw::ControlSession control(engine, [&] { engine.step(1.0 / 60); });
  testing::internal::CaptureStderr();
  const auto answer = nlohmann::json::parse(control.handle("prefs set FirstTimeGamePlay 1"));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(answer.contains("error")) << answer;
  EXPECT_NE(answer["error"].get<std::string>().find("could not write settings"), std::string::npos);
  // The failed change must not linger in memory: the session still answers with the old value.
  EXPECT_EQ(nlohmann::json::parse(control.handle("prefs"))["FirstTimeGamePlay"], 0);
}

}  // namespace
