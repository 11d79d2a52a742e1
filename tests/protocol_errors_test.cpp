// Bad input never stops the game: every bad control line is answered with one JSON error on
// one line, changes nothing and the session answers the next command; a bad command-line
// option stops the executable with one line on stderr and exit code 64.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "binary_run.h"
#include "fixture.h"
#include "platform/control.h"

namespace {

using nlohmann::json;
using pwtest::BinaryRun;
using pwtest::runBinary;

// The fields are initialised in this order and depend on it: stage must be built before start()
// writes into it and returns the engine, and control needs that engine. Moving a field up would
// use one that does not exist yet.
struct Session {
  pwtest::Stage stage;
  pw::Engine& engine;
  pw::ControlSession control;

  // The callback captures this, so a Session has to stay where it was built. Each call of it
  // advances the engine by one frame of 1/60 s.
  Session() : engine(start(stage)), control(engine, [this] { engine.step(1.0 / 60); }) {}
  static pw::Engine& start(pwtest::Stage& s) {
    s.write("Test.json", R"({"scene": "Test", "objects": [{"name": "box", "position": [1, 2]}]})");
    return s.start();
  }
  // The answer, which must be one line of valid JSON (the parser also refuses bad UTF-8).
  json ask(const std::string& line) {
    const std::string got = control.handle(line);
    EXPECT_EQ(got.find('\n'), std::string::npos) << got;
    // With false as the last argument a parse failure gives a discarded value, not an exception,
    // so the next line can report the text.
    json j = json::parse(got, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << got;
    return j;
  }
};

TEST(ProtocolErrors, EveryBadLineGetsOneErrorAndTheSessionGoesOn) {
  struct Bad {
    const char* what;
    std::string line;
    bool keepsTime = true;  // "until" looks for its scene for two minutes before it fails
  };
  // Some cases are near misses: \xc0\xaf is an overlong encoding, 3600.01 is just past the 3600 s
  // hour, 2147483648 is one past the largest int, and 1.0000000000000001 becomes exactly 1.0 as a
  // double, so its fraction shows only in the text. The last line is find, a space and
  // kMaxCommandLine letters, five bytes too long.
  const Bad cases[] = {
      {"non-UTF-8 object name", "find \xff"},
      {"UTF-8 cut short", "tap caf\xc3"},
      {"non-UTF-8 drag target", "drag box to \xfe\xfe"},
      {"non-UTF-8 scene name", "until scene \xff", false},
      {"non-UTF-8 command", "\xc0\xaf"},
      {"unknown command", "warp 9"},
      {"empty line", ""},
      {"only blanks", " \t\r"},
      {"hexadecimal", "step 0x10"},
      {"hexadecimal float", "step 0x1p4"},
      {"trailing letters", "step 1s"},
      {"negative time", "step -1"},
      {"over an hour", "step 3600.01"},
      {"infinity", "step inf"},
      {"not a number", "step nan"},
      {"beyond a float", "press 1e39 0"},
      {"hexadecimal coordinate", "move 0 0x1"},
      {"drag to NaN", "drag box to nan 0"},
      {"setting beyond int", "prefs set ConsentSet 2147483648"},
      {"setting with a fraction", "prefs set ConsentSet 1.5"},
      {"hexadecimal setting", "prefs set ConsentSet 0x1"},
      {"unknown setting", "prefs set Other 1"},
      {"a setting with a fraction below a double's step",
       "prefs set ConsentSet 1.0000000000000001"},
      {"quit with a word after it", "quit now"},
      {"a line over 64 KB", "find " + std::string(pw::kMaxCommandLine, 'a')},
  };
  // All cases share one session, so harm done by one line would show up in the cases after it.
  Session s;
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    const double before = s.engine.clock().gameTime;
    const json answer = s.ask(c.line);
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer.size(), 1u) << answer;
    EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << answer;
    // The comparison is exact because a refused line must not run even one frame.
    if (c.keepsTime) {
      EXPECT_EQ(s.engine.clock().gameTime, before);
    }
    EXPECT_EQ(s.ask("find box")["name"], "box") << "the session still answers";
  }
  // Checked once after all the bad prefs lines: a value cut to an int, such as 1.5 stored as 1,
  // would still be here.
  const json prefs = s.ask("prefs");
  for (const auto& [key, value] : prefs.items()) EXPECT_EQ(value, 0) << key;
  EXPECT_EQ(s.engine.input().pointer.x, 0.0f) << "no bad coordinate reached the pointer";
}

TEST(ProtocolErrors, NumbersAtTheEndsOfTheirRangesAreTaken) {
  Session s;
  EXPECT_EQ(s.ask("step 0"), (json{{"t", 0.0}}));
  EXPECT_NEAR(s.ask("step 1e-1")["t"].get<double>(), 0.1, 1e-9);
  // 3.4e38 is just inside a float, whose largest value is about 3.403e38; the 1e39 refused above
  // is outside.
  EXPECT_FALSE(s.ask("press -3.4e38 3.4e38").contains("error"));
  EXPECT_EQ(s.engine.input().pointer.x, -3.4e38f);
  // The two ends of int. The upper one is written with a point and an exponent, yet 2.147483647e9
  // is a whole number and so is taken.
  EXPECT_EQ(s.ask("prefs set ConsentSet -2147483648"), (json{{"ConsentSet", -2147483648LL}}));
  EXPECT_EQ(s.ask("prefs set ConsentSet 2.147483647e9"), (json{{"ConsentSet", 2147483647}}));
}

TEST(ProtocolErrors, ABadOptionStopsWithOneLineAndExitCode64) {
  const std::filesystem::path data = pwtest::freshDir("pw-data");
  // Short runs when an option is wrongly taken; the bad one comes last and would win.
  const std::string base = "--headless --seconds 0 --data-dir " + data.string() + " ";
  // Several seeds turn on how doubles round: above 2^53 = 9007199254740992 not every whole number
  // has one, so 9007199254740993 and 9007199254740992.5 would both become 2^53, and so would
  // 9007199254740991.5, as a tie goes to the even neighbour. 18446744073709551616 is 2^64, one
  // past the largest 64-bit unsigned number. The bare --seed and --window-size lack their value.
  for (const std::string bad : {"--seed nan",
                                "--seed 9007199254740993",
                                "--seed 9007199254740992.5",
                                "--seed 9007199254740991.5",
                                "--scene \"\"",
                                "--data-dir \"\"",
                                "--script \"\"",
                                "--headless --record session.txt",
                                "--seed -1",
                                "--seed 1.5",
                                "--seed 0x10",
                                "--seed 1e300",
                                "--seed 18446744073709551616",
                                "--seconds junk",
                                "--seconds -1",
                                "--seconds inf",
                                "--seconds 1e9",
                                "--at 1x",
                                "--at nan",
                                "--at -0.5",
                                "--seed",
                                "--window-size 1280",
                                "--window-size 1280x",
                                "--window-size x720",
                                "--window-size 479x720",
                                "--window-size 1280x269",
                                "--window-size 1280.5x720",
                                "--window-size -1280x720",
                                "--window-size 1280x720x3",
                                "--window-size 16385x720",
                                "--window-size 0x10x720",
                                "--window-size"}) {
    SCOPED_TRACE(bad);
    const BinaryRun r = runBinary(base + bad, true);
    EXPECT_EQ(r.exitCode, 64);
    ASSERT_EQ(r.lines.size(), 1u);
    // The option is the text up to the first space; without a space find gives npos and the whole
    // string is taken. For --headless --record session.txt it is --headless.
    EXPECT_NE(r.lines[0].find(bad.substr(0, bad.find(' '))), std::string::npos)
        << "names the option: " << r.lines[0];
  }
  // 2^53 itself is taken, in plain digits and with an exponent: the edge next to the refused
  // seeds.
  EXPECT_EQ(runBinary(base + "--seed 9007199254740992 --seconds 0.5", true).exitCode, 0);
  EXPECT_EQ(runBinary(base + "--seed 9.007199254740992e15 --seconds 0", true).exitCode, 0);
  std::filesystem::remove_all(data);
}

TEST(ProtocolErrors, StandardInputAnswersAnEmptyLineAndAScriptSkipsIt) {
  const std::filesystem::path dir = pwtest::freshDir("pw-script");
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the executable opens it.
  std::ofstream(dir / "in.txt") << "step 0.5\n\n# a comment\nscene\n";
  const std::string base = "--headless --data-dir " + dir.string() + " ";
  const BinaryRun control = runBinary(base + "--control < " + (dir / "in.txt").string(), false);
  // Three answers for four lines: step, the empty line's error and scene; the comment gets none.
  ASSERT_EQ(control.lines.size(), 3u);
  EXPECT_EQ(json::parse(control.lines[1]), (json{{"error", "empty command"}}));
  const BinaryRun script = runBinary(base + "--script " + (dir / "in.txt").string(), false);
  ASSERT_EQ(script.lines.size(), 2u) << "empty lines lay a script out";
  // With the empty line skipped the scene answer moves up from index 2 to 1.
  EXPECT_EQ(json::parse(script.lines[1])["scene"], "Scene1");
  std::filesystem::remove_all(dir);
}

// A line of any length costs at most the limit's memory and gets one error answer, on standard
// input and in a script; a script that is not a file is refused before anything runs.
TEST(ProtocolErrors, LinesBeyondTheLimitAreRefusedAndTheSessionGoesOn) {
  const std::filesystem::path dir = pwtest::freshDir("pw-lines");
  const std::string tooLong = R"({"error":"a command line is at most 65536 bytes"})";
  const std::string scene = R"({"index":0,"scene":"Scene1"})";
  struct Case {
    const char* what;
    std::string input;  // written to a file, then given as the script or as standard input
    std::vector<std::string> answers;
  };
  // The word find and its space take 5 bytes, so kMaxCommandLine - 5 letters make a line of
  // exactly 65536 bytes, which runs and finds no object; one more letter is refused. The scene
  // answer after it shows that the rest of a long line is dropped, not read as further commands.
  const Case cases[] = {
      {"a line of exactly 64 KB",
       "find " + std::string(pw::kMaxCommandLine - 5, 'a') + "\nscene\n",
       {R"({"error":"no object )" + std::string(pw::kMaxCommandLine - 5, 'a') + "\"}", scene}},
      {"a line one byte over",
       "find " + std::string(pw::kMaxCommandLine - 4, 'a') + "\nscene\n",
       {tooLong, scene}},
      {"a line of 20 MB", std::string(20 << 20, 'x') + "\nscene\n", {tooLong, scene}},
      {"a last line over the limit, without its end",
       "scene\n" + std::string(1 << 20, 'x'),
       {scene, tooLong}},
  };
  const std::string base = "--headless --data-dir " + (dir / "data").string() + " ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / "in.txt", std::ios::binary) << c.input;
    const std::string file = (dir / "in.txt").string();
    for (const std::string& how : {"--script " + file, "--control < " + file}) {
      SCOPED_TRACE(how);
      const BinaryRun r = runBinary(base + how, false);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.lines, c.answers);
    }
  }
  struct Refused {
    std::string script;
    std::string says;
  };
  // A folder, an endless device and a path with nothing there. /dev/zero has neither a newline nor
  // an end, so it has to be refused by its kind, before reading.
  for (const Refused& c :
       {Refused{dir.string(), ": not a regular file"}, Refused{"/dev/zero", ": not a regular file"},
        Refused{(dir / "missing").string(), ""}}) {
    SCOPED_TRACE(c.script);
    const BinaryRun r = runBinary(base + "--script " + c.script, true);
    EXPECT_EQ(r.exitCode, 66);
    EXPECT_EQ(r.lines,
              std::vector<std::string>{"pedalworks: cannot read script " + c.script + c.says});
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
