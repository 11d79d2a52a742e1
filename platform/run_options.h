#pragma once
// How the executable was asked to run; shared by the headless loop and the window.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pw {

struct RunOptions {
  bool headless = false;
  bool control = false;
  std::string scriptFile;
  bool fullscreen = false;
  int windowWidth = 1280, windowHeight = 720;
  std::string screenshotFile;
  double screenshotAt = 0;
  std::string recordFile;
  double seconds = -1;  // headless run length without control; < 0: the default
  std::string startScene = "Scene1";
  std::string renderer;  // an SDL render driver's name; empty: the cheapest there is
  bool verbose = false;
  // The parents' settings asked for on the command line, for this run only; unset ones
  // come from the settings file.
  std::optional<bool> mute, noMusic, kiosk;
  // Where rasterised pictures are kept between runs; empty: nowhere.
  std::filesystem::path pictureCache;
  // The process ends as soon as the window's game is over, without waiting for what its
  // background threads are making (sounds, pictures) or for the sound device to close.
  bool exitWhenOver = false;
};

}  // namespace pw
