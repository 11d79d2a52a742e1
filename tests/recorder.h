/*
 * Named calls reach the methods through callTable(), and each adds its text to one list in order
 * of arrival, which count() then searches for whole, equal entries.
 */
#pragma once
// A behaviour that writes down the named calls it receives, for tests.
#include <array>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

namespace pwtest {

class Recorder final : public pw::Behaviour {
  PW_BEHAVIOUR(Recorder, pw::Behaviour)
 public:
  std::vector<std::string> calls;
  void done() { calls.push_back("done"); }
  void down() { calls.push_back("down"); }
  void up() { calls.push_back("up"); }
  // The argument becomes part of the entry: number(7) is counted as "number 7".
  void number(int n) { calls.push_back("number " + std::to_string(n)); }
  static constexpr auto callTable() {
    return std::array{pw::member<&Recorder::done>("done"), pw::member<&Recorder::down>("down"),
                      pw::member<&Recorder::up>("up"), pw::member<&Recorder::number>("number")};
  }
  int count(const std::string& c) const {
    int n = 0;
    for (auto& s : calls) n += s == c;
    return n;
  }
};

}  // namespace pwtest
