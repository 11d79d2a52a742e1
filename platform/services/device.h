#pragma once
// Device services: screen behaviour, network reachability, opening a web page, quitting.
#include <functional>
#include <string>
#include <vector>

namespace pw {

enum class Orientation { landscapeLeft, landscapeRight, portrait };

class Device {
 public:
  Orientation orientation = Orientation::landscapeLeft;
  bool neverSleep = false;
  bool fullScreen = false;
  bool multiTouch = true;
  bool cursorVisible = true;
  bool online = true;  // headless default; the window backend asks the system
  // What the parents chose: no sound at all, no music, and kiosk mode (fullscreen, no way
  // out of the game for a child, nothing that leaves it).
  bool mute = false;
  bool noMusic = false;
  bool kiosk = false;
  // Scanning for a child with one switch: 0 off; 1, 2, 3, 4: the focus steps on by itself
  // every 1, 1.5, 2 or 3 seconds.
  int scan = 0;
  bool musicWanted() const { return !mute && !noMusic; }

  // Records the address and, when it is a web page's, hands it to the front end's opener.
  void openUrl(const std::string& url);
  // Set by a front end that can open pages; none (headless): addresses are only recorded.
  std::function<void(const std::string&)> pageOpener;
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }

 private:
  bool quitRequested_ = false;
  std::vector<std::string> urls_;
};

// "a b&c" -> "a%20b%26c": every byte but unreserved characters is escaped.
std::string percentEncode(const std::string& s);

}  // namespace pw
