#pragma once
// A front end for tests, with no window and no SDL: fixed 1/60 s frames, a finger the test
// moves, and a record of everything the game asked of its front end.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/front_end.h"
#include "platform/input/input.h"
#include "platform/picture/draw_list.h"
#include "platform/services/device.h"

namespace pwtest {

class StandInFrontEnd : public pw::FrontEnd {
 public:
  // The finger for the coming frame; frames without a call keep the engine's input as it is.
  void touch(pw::Vec2 at, bool down) { next_ = {at, down}; }
  void close() { closed_ = true; }

  // What the game asked for.
  int framesDrawn = 0;
  std::size_t itemsDrawn = 0;               // in the last frame's draw list
  std::vector<std::string> scenesPrepared;  // one per announcement
  std::vector<std::string> soundsStarted;   // main clips and one-shots, in order
  std::vector<std::string> pagesOpened;
  int deviceUpdates = 0;
  // What the front end tells the game.
  bool online = true;

  void start(pw::Device& device) override { device.online = online; }
  double nextFrameSeconds() override { return 1.0 / 60; }
  bool readInput(pw::Input& input) override {
    if (next_) {
      input.pointer = next_->at;
      input.pointerDown = next_->down;
      next_.reset();
    }
    return !closed_;
  }
  void draw(const pw::Engine& engine, const std::vector<pw::Particle>& particles) override {
    ++framesDrawn;
    itemsDrawn = pw::buildDrawList(engine, particles).items.size();
  }
  void prepareScene(const pw::Engine&, const std::string& scene) override {
    scenesPrepared.push_back(scene);
  }
  void playAudio(pw::Engine& engine) override {
    for (const pw::SceneObject* o : engine.world().objects()) {
      if (!o->audio) continue;
      if (o->audio->pendingPlay) soundsStarted.push_back(o->audio->clip);
      for (const std::string& clip : o->audio->pendingOneShots) soundsStarted.push_back(clip);
    }
  }
  void applyDevice(pw::Device&) override { ++deviceUpdates; }
  void openUrl(const std::string& url) override { pagesOpened.push_back(url); }

 private:
  struct Touch {
    pw::Vec2 at;
    bool down;
  };
  std::optional<Touch> next_;
  bool closed_ = false;
};

}  // namespace pwtest
