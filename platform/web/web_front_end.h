#pragma once
// The browser page's front end. The page drives it: each animation frame it hands over the
// time since the last one and the canvas's size, the pointer events since then, and reads
// the drawing back as flat numbers (PageDrawing). What only the browser can do (open a tab,
// keep the screen awake) goes through the hooks the page's glue sets.
// No browser call here itself, so the front end can be tested on the desktop.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/front_end.h"
#include "platform/web/game_pads.h"
#include "platform/web/page_drawing.h"
#include "platform/web/web_sound.h"

namespace pw::web {

struct PageHooks {
  std::function<void(const std::string&)> openUrl;
  std::function<void(bool)> keepAwake;
};

class WebFrontEnd : public FrontEnd {
 public:
  explicit WebFrontEnd(PageHooks hooks) : hooks_(std::move(hooks)) {}

  // The page's frame: seconds since the last one (0: a fixed 1/60 s, as the control
  // protocol steps) and the canvas's size in device pixels, dpr of them to a CSS pixel.
  void setFrame(double seconds, int width, int height, double dpr);
  // A pointer event in the canvas's CSS pixels.
  void pointer(float x, float y, bool down);
  void back() { back_ = true; }
  // A key for the focus, by the engine's name for it ("Tab", "Return", "space", "Left" ...).
  void key(std::string name) { keys_.push_back(std::move(name)); }
  // A game controller's buttons as read this frame (GamePads): those that went down are keys.
  void pad(int index, std::uint32_t held) {
    for (const char* k : pads_.read(index, held)) key(k);
  }
  // Sounds, made from the engine's recipes (Engine::sounds); without it the game is silent.
  void enableSound() { soundOn_ = true; }
  // The next frames of the sound, interleaved stereo; null while muted or silent.
  const std::vector<float>* mix(std::size_t frames);
  // Sounds made ahead in the page's spare time between frames, for at most `ms`; false once
  // none waits to be made (and while muted).
  bool makeSoundAhead(double ms);

  double nextFrameSeconds() override;
  bool readInput(Input& input) override;
  void playAudio(Engine& engine) override;
  void draw(const Engine& engine, const std::vector<Particle>& particles) override;
  void applyDevice(Device& device) override;
  void openUrl(const std::string& url) override;

  const PageDrawing& drawing() const { return drawing_; }
  // A world point in CSS pixels of the canvas, through the last frame's view.
  Vec2 toPage(Vec2 world) const;

 private:
  struct PointerEvent {
    Vec2 at;  // CSS pixels
    bool down;
  };
  PageHooks hooks_;
  PageDrawing drawing_;
  bool soundOn_ = false;
  std::unique_ptr<WebSound> sound_;  // none while muted
  std::deque<PointerEvent> events_;
  std::deque<std::string> keys_;  // one a frame
  GamePads pads_;
  Vec2 pointer_;
  bool down_ = false, back_ = false, awake_ = false;
  double seconds_ = 0, dpr_ = 1;
  int width_ = 1280, height_ = 720;
};

}  // namespace pw::web
