#include "platform/services/game_log.h"

#include <iostream>
#include <mutex>
#include <set>

namespace pw {

void GameLog::write(double t, std::string text) {
  if (echo_) std::cout << text << '\n';
  if (!keep_) return;
  if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
  lines_.push_back({t, std::move(text)});
}

void warnOnce(const std::string& text) {
  // Process-wide by nature: the same warning from two engines is still one warning.
  static std::set<std::string> seen;
  if (seen.insert(text).second) std::cerr << "pedalworks: " << text << '\n';
}

}  // namespace pw
