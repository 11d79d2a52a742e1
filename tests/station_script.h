#pragma once
// Plays a control-protocol script through the real executable and checks the answers
// against the expectations written under each command:
//   find container
//   #? /order = 16                  the value at that JSON pointer equals (numbers to 1e-3)
//   #? /behaviours has "dg"         an array holds the value (log lines match by text, ads
//                                   by call)
//   #? /behaviours lacks "dg"
//   #? /objects once {"name": "cycle", "active": true}   the array holds it exactly once
//   #? /tint/3 < 0.5                numeric comparisons: < and >
// and two lines of the runner's own:
//   @launch [OPTIONS]               the next commands go to a new process on the same
//                                   settings, started with these options too
//   @ends                           the game ends by itself (exit code 0) before the
//                                   session's last command
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"

namespace pwtest {

struct ScriptStep {
  int line = 0;
  std::string command;
  std::vector<std::string> checks;
};

// The commands one process runs.
struct ScriptSession {
  std::string options;
  bool ends = false;
  std::vector<ScriptStep> steps;
};

inline std::vector<ScriptSession> readSessions(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<ScriptSession> sessions(1);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    std::vector<ScriptStep>& steps = sessions.back().steps;
    if (line.rfind("#?", 0) == 0) {
      if (!steps.empty()) steps.back().checks.push_back(line.substr(2));
    } else if (line.rfind("@launch", 0) == 0) {
      sessions.emplace_back().options = line.substr(7);
    } else if (line == "@ends") {
      sessions.back().ends = true;
    } else if (!line.empty() && line[0] != '#') {
      steps.push_back({n, line, {}});
    }
  }
  return sessions;
}

// The commands of a script that runs as one process.
inline std::vector<ScriptStep> readScript(const std::filesystem::path& file) {
  return readSessions(file).front().steps;
}

inline bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-3;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameJson(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

// Empty when the check holds, else what went wrong.
inline std::string check(const nlohmann::json& answer, const std::string& text) {
  using nlohmann::json;
  std::istringstream in(text);
  std::string pointer, op;
  in >> pointer >> op;
  std::string rest;
  std::getline(in, rest);
  json want;
  try {
    want = json::parse(rest);
  } catch (const json::exception&) {
    return "cannot read the expected value in \"" + text + "\"";
  }
  json got;
  try {
    got = answer.at(json::json_pointer(pointer));
  } catch (const json::exception&) {
    return "no " + pointer + " in " + answer.dump();
  }
  auto count = [&] {
    int n = 0;
    for (const json& e : got)
      if (sameJson(e, want) || (e.is_object() && e.contains("text") && e["text"] == want) ||
          (e.is_object() && e.contains("call") && e["call"] == want))
        ++n;
    return n;
  };
  auto holds = [&] { return count() > 0; };
  bool ok = false;
  if (op == "=")
    ok = sameJson(got, want);
  else if (op == "has")
    ok = got.is_array() && holds();
  else if (op == "lacks")
    ok = got.is_array() && !holds();
  else if (op == "once")
    ok = got.is_array() && count() == 1;
  else if (op == "<")
    ok = got.is_number() && got.get<double>() < want.get<double>();
  else if (op == ">")
    ok = got.is_number() && got.get<double>() > want.get<double>();
  else
    return "unknown check " + op;
  return ok ? "" : pointer + " is " + got.dump() + ", expected " + op + " " + want.dump();
}

// Runs the script headless on fresh settings, from the given scene (empty: from the
// start, as a launch does); every failed check is reported with its line.
inline void playScript(const std::string& scriptName, const std::string& scene,
                       std::filesystem::path script = {}) {
  if (script.empty())
    script = std::filesystem::path(PW_SOURCE_DIR) / "tests" / "scripts" / scriptName;
  const std::vector<ScriptSession> sessions = readSessions(script);
  const std::filesystem::path data = freshDir("pw-script"), work = freshDir("pw-script-work");
  int number = 0;
  for (const ScriptSession& session : sessions) {
    ++number;
    if (session.steps.empty()) continue;
    const std::filesystem::path commands = work / ("session" + std::to_string(number) + ".txt");
    {
      std::ofstream out(commands);
      for (const ScriptStep& step : session.steps) out << step.command << '\n';
    }
    const std::string cmd = std::string(PW_BINARY) + " --headless --seed 5" +
                            (scene.empty() ? "" : " --scene " + scene) + " --data-dir " +
                            data.string() + " --script " + commands.string() + session.options +
                            " 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> answers;
    std::string current;
    for (int c; (c = std::fgetc(out)) != EOF;) {
      if (c != '\n') {
        current.push_back(static_cast<char>(c));
      } else {
        answers.push_back(current);
        current.clear();
      }
    }
    EXPECT_EQ(pclose(out), 0) << scriptName << " session " << number;
    const std::vector<ScriptStep>& steps = session.steps;
    if (session.ends)
      EXPECT_LT(answers.size(), steps.size()) << scriptName << ": the game did not end";
    else
      ASSERT_EQ(answers.size(), steps.size()) << "every command answers exactly once";
    for (std::size_t i = 0; i < answers.size(); ++i) {
      const nlohmann::json answer = nlohmann::json::parse(answers[i], nullptr, false);
      ASSERT_FALSE(answer.is_discarded()) << answers[i];
      EXPECT_FALSE(answer.contains("error"))
          << scriptName << ":" << steps[i].line << " " << steps[i].command << ": " << answers[i];
      for (const std::string& c : steps[i].checks) {
        const std::string failure = check(answer, c);
        EXPECT_EQ(failure, "") << scriptName << ":" << steps[i].line << " " << steps[i].command;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::remove_all(work, ec);
}

// The station scripts, the customisation scripts, and the whole game from a fresh install
// through every station to the finale and back to the menu.
inline const std::vector<std::string> kStationScripts{"scene2.txt", "scene3.txt", "scene4.txt",
                                                      "scene5.txt", "scene6.txt", "scene7.txt",
                                                      "scene8.txt", "scene9.txt"};
inline const std::vector<std::string> kBicycleScripts{"scene10.txt", "scene11.txt", "scene12.txt",
                                                      "scene13.txt"};
inline std::vector<std::string> joinLists(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
inline std::vector<std::string> wholeGameScripts() {
  return joinLists({{"walk_menu.txt"}, kStationScripts, kBicycleScripts, {"walk_home.txt"}});
}

// Several scripts one after the other as one session's script, written into `dir`.
inline std::filesystem::path joinScripts(const std::vector<std::string>& names,
                                         const std::filesystem::path& dir) {
  const std::filesystem::path joined = dir / "walk.txt";
  std::ofstream out(joined);
  for (const std::string& n : names) {
    std::ifstream in(std::filesystem::path(PW_SOURCE_DIR) / "tests" / "scripts" / n);
    for (std::string line; std::getline(in, line);)
      if (line != "quit") out << line << "\n";  // one session: only the end quits
  }
  return joined;
}

// Plays several scripts one after the other in one run, as one session.
inline void playScripts(const std::vector<std::string>& names, const std::string& scene) {
  const std::filesystem::path dir = freshDir("pw-walk");
  playScript("walk", scene, joinScripts(names, dir));
  std::filesystem::remove_all(dir);
}

}  // namespace pwtest
