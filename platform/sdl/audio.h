#pragma once
// Sound through SDL2_mixer. Every clip is made at start-up by the synthesiser from its
// recipe under scenes/sounds; with no audio device the game runs silent after one warning.
#include <filesystem>
#include <memory>
#include <string>

namespace pw {
class Engine;
}

namespace pw::sdl {

class AudioOut {
 public:
  AudioOut();
  ~AudioOut();
  // Opens the device and makes every clip; false (after one warning) when there is none.
  bool open(const std::filesystem::path& soundRoot);
  // Plays, stops and one-shots what the scene's audio sources asked for this frame, and
  // keeps the music object's loop going across scene changes.
  void sync(Engine& engine);
  double clipLength(const std::string& clip) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pw::sdl
