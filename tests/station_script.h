#pragma once
// Plays a control-protocol script through the real executable and checks the answers
// against the expectations written under each command:
//   find container
//   #? /order = 16                  the value at that JSON pointer equals (numbers to 1e-3)
//   #? /behaviours has "dg"         an array holds the value (log lines match by text)
//   #? /behaviours lacks "dg"
//   #? /objects once {"name": "cycle", "active": true}   the array holds it exactly once
//   #? /tint/3 < 0.5                numeric comparisons: < and >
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

inline std::vector<ScriptStep> readScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<ScriptStep> steps;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.rfind("#?", 0) == 0) {
      if (!steps.empty()) steps.back().checks.push_back(line.substr(2));
    } else if (!line.empty() && line[0] != '#') {
      steps.push_back({n, line, {}});
    }
  }
  return steps;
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
      if (sameJson(e, want) || (e.is_object() && e.contains("text") && e["text"] == want)) ++n;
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

// Runs the script headless from the given scene on fresh settings; every failed check is
// reported with its line.
inline void playScript(const std::string& scriptName, const std::string& scene,
                       std::filesystem::path script = {}) {
  if (script.empty())
    script = std::filesystem::path(PW_SOURCE_DIR) / "tests" / "scripts" / scriptName;
  const std::vector<ScriptStep> steps = readScript(script);
  ASSERT_FALSE(steps.empty()) << script;
  const std::filesystem::path data = freshDir("pw-script");
  const std::string cmd = std::string(PW_BINARY) + " --headless --seed 5 --scene " + scene +
                          " --data-dir " + data.string() + " --script " + script.string();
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
  EXPECT_EQ(pclose(out), 0);
  std::filesystem::remove_all(data);
  ASSERT_EQ(answers.size(), steps.size()) << "every command answers exactly once";
  for (std::size_t i = 0; i < steps.size(); ++i) {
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
