// The control protocol through the real executable: one JSON answer per command, errors
// that change nothing, and settings that survive into the next launch.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "fixture.h"

namespace {

using nlohmann::json;

// What one launch left behind: each stdout line parsed as JSON, in order, so an answer's index is
// its command's position in the script. The exit code stays -1 unless the process ended by a
// normal exit.
struct GameRun {
  std::vector<json> answers;
  int exitCode = -1;
};

// Launches the executable once through the shell with the commands as its standard input, and
// returns after it has ended. The arguments are pasted in unquoted, so the shell splits them at
// spaces.
GameRun runGame(const std::string& args, const std::string& commands) {
  auto dir = pwtest::freshDir("pw-script");
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the launch reads it.
  std::ofstream(dir / "in.txt") << commands;
  const std::string cmd = std::string(PW_BINARY) + " --headless --control " + args + " < " +
                          (dir / "in.txt").string() + " 2>/dev/null";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  // A line longer than this buffer would reach the parser in pieces, and the parser throws on
  // anything that is not whole JSON.
  char buf[1 << 16];
  while (fgets(buf, sizeof buf, p)) r.answers.push_back(json::parse(buf));
  // Waits for the process to end, so the script's directory is removed only after its reader is
  // gone.
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove_all(dir);
  return r;
}

TEST(ControlProtocol, AnswersEveryCommandWithOneLine) {
  auto data = pwtest::freshDir("pw-data");
  const std::string args = "--seed 4 --data-dir " + data.string();
  GameRun r = runGame(args,
                      "scene\n"
                      "step 0.5\n"
                      "find nothing-here\n"
                      "step banana\n"
                      "warp 9\n"
                      "prefs set FirstTimeGamePlay 1\n"
                      "prefs set ../x 1\n"
                      "prefs\n"
                      "objects\n"
                      "log\n"
                      "ads\n"
                      "where privacyOk\n"
                      "where nothing-here\n"
                      "quit\n"
                      "scene\n");
  // Fifteen commands go in; quit gives the fourteenth answer and the last scene gets none. An
  // assert, because the lines below index up to 12.
  ASSERT_EQ(r.answers.size(), 14u) << "nothing after quit";
  EXPECT_EQ(r.answers[0], (json{{"scene", "Scene1"}, {"index", 0}}));
  EXPECT_NEAR(r.answers[1]["t"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(r.answers[2], (json{{"error", "no object nothing-here"}}));
  EXPECT_TRUE(r.answers[3].contains("error"));
  EXPECT_TRUE(r.answers[4].contains("error"));
  EXPECT_EQ(r.answers[5], (json{{"FirstTimeGamePlay", 1}}));
  EXPECT_TRUE(r.answers[6].contains("error"));
  // An exact match: the refused ../x left no key behind, and settings never set read 0.
  EXPECT_EQ(r.answers[7], (json{{"FirstTimeGamePlay", 1},
                                {"ConsentSet", 0},
                                {"Mute", 0},
                                {"NoMusic", 0},
                                {"Kiosk", 0},
                                {"Scan", 0}}));
  EXPECT_TRUE(r.answers[8]["objects"].is_array());
  EXPECT_TRUE(r.answers[9]["lines"].is_array());
  EXPECT_TRUE(r.answers[10]["calls"].is_array());
  // The privacy popup's button, in the 1280 x 720 picture: centred, below the middle.
  EXPECT_NEAR(r.answers[11]["x"].get<double>(), 640, 0.5);
  // 510 is past the middle at 360, so y counts downward.
  EXPECT_NEAR(r.answers[11]["y"].get<double>(), 510, 0.5);
  EXPECT_EQ(r.answers[12], (json{{"error", "no object nothing-here"}}));
  EXPECT_EQ(r.exitCode, 0);

  // The same data directory, but a new process.
  GameRun again = runGame(args, "prefs\nquit\n");
  EXPECT_EQ(again.answers[0]["FirstTimeGamePlay"], 1) << "stored across launches";
  std::filesystem::remove_all(data);
}

TEST(ControlProtocol, PlayGoesThroughTheLoadingScreenToTheFirstStation) {
  auto data = pwtest::freshDir("pw-data");
  // This launch only stores the setting for the next one.
  runGame("--data-dir " + data.string(), "prefs set FirstTimeGamePlay 1\nquit\n");
  // A second launch: no privacy popup in front of the play button.
  GameRun r = runGame("--seed 1 --data-dir " + data.string(),
                      "step 6\nstep 0\nlog\ntap play\nstep 3\nscene\nlog\nquit\n");
  ASSERT_GE(r.answers.size(), 7u);
  // Answers count from 0, so the sixth command, scene, is answer 5 and the second log is answer 6.
  EXPECT_EQ(r.answers[5], (json{{"scene", "Scene2"}, {"index", 1}}));
  bool sawLoading = false;
  // By now Scene2 is showing, so the log is where the loading screen can still be seen.
  for (auto& l : r.answers[6]["lines"]) sawLoading |= l["text"] == "loading";
  EXPECT_TRUE(sawLoading);
  std::filesystem::remove_all(data);
}

TEST(ControlProtocol, BrokenSceneDataStopsWithExitCodeTwo) {
  pwtest::Stage stage;
  // Well-formed JSON, but the name is a number where the other scenes have text.
  stage.write("Scene1.json", "{\"objects\": [ {\"name\": 3} ]}");
  GameRun r = runGame("--scenes " + stage.root.string(), "step 1\n");
  EXPECT_EQ(r.exitCode, 2);
  // Even the step goes unanswered.
  EXPECT_TRUE(r.answers.empty());
}

}  // namespace
