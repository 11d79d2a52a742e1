#pragma once
// What a front end does for the game, and the one loop that drives any front end.
//
// The engine has no clock, screen, speaker or pointer of its own. A front end (the SDL
// window, the headless runner, a test's stand-in, one day a phone or a browser) supplies
// them by implementing FrontEnd; GameLoop calls it in the same order on every platform:
//
//   readInput -> nextFrameSeconds -> Engine::step -> particles -> draw
//   -> prepareScene (when a coming scene is announced) -> playAudio -> applyDevice
//   -> waitForNextFrame
//
// The game ends when readInput says the player closed it, when the game asks to quit
// (Device::quit), or when scene data fails to load mid-play (exit code kDataErrorExit).
#include <functional>
#include <string>
#include <vector>

namespace pw {

class Device;
class Engine;
class ParticleField;
struct Input;
struct Particle;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Once, before the first frame: the device's facts that the game reads, such as whether
  // the network looks reachable (Device::online).
  virtual void start(Device& device) { (void)device; }

  // Clock and pacing. The seconds the coming frame moves the game on: a fixed 1/60 s, or the
  // time since the last frame, held below 0.1 s so that a stall does not leap ahead.
  virtual double nextFrameSeconds() = 0;
  // Returns when the next frame is due (60 a second), whether or not drawing waited for the
  // display.
  virtual void waitForNextFrame() {}

  // Input since the last frame: the one pointer (mouse or first finger) in world units
  // (View::toWorld), whether it is down, and whether the back key is held. A press and its
  // release must reach the engine on different frames. False when the player closed the game.
  virtual bool readInput(Input& input) = 0;

  // Drawing. Shows the frame: buildDrawList(engine, particles) in its order, through the
  // View fitted to the output. Pictures are the sprite catalogue's SVG files.
  virtual void draw(const Engine& engine, const std::vector<Particle>& particles) {
    (void)engine, (void)particles;
  }
  // The scene that opens next, once per announcement (a loading screen shows meanwhile), so
  // that its pictures (scenePictures) can be made ready before it opens.
  virtual void prepareScene(const Engine& engine, const std::string& scene) {
    (void)engine, (void)scene;
  }

  // Audio. After every frame: what the scene's audio sources asked for since the last one
  // (AudioSource::pendingPlay, pendingStop, pendingOneShots, volume, loop), made from the
  // engine's recipes (Engine::sounds); the loop then marks them taken. A source's loop stops
  // when its object is gone; a kept object's music plays on across scenes.
  virtual void playAudio(Engine& engine) { (void)engine; }

  // Device. After every frame: honour what the game asks of the screen (Device::cursorVisible,
  // neverSleep, kiosk) and report Device::fullScreen back.
  virtual void applyDevice(Device& device) { (void)device; }
  // Opens a web page in the user's browser. Only http and https addresses reach here; the
  // engine has recorded the address already.
  virtual void openUrl(const std::string& url) { (void)url; }
};

class GameLoop {
 public:
  // Connects the engine to the front end (opening pages) and starts it; the engine's own
  // hook comes back when the loop goes.
  GameLoop(Engine& engine, ParticleField& particles, FrontEnd& frontEnd);
  ~GameLoop();
  GameLoop(const GameLoop&) = delete;
  GameLoop& operator=(const GameLoop&) = delete;

  // One frame in the order above, without the wait; false once the game is over.
  bool frame();
  // Frames, paced by the front end, until the game is over or its game time reaches
  // `seconds` (< 0: no end). Returns the process exit code.
  int run(double seconds = -1);
  bool over() const { return over_; }
  int exitCode() const { return exitCode_; }

 private:
  Engine& engine_;
  ParticleField& particles_;
  FrontEnd& frontEnd_;
  std::function<void(const std::string&)> keptOpener_;  // the engine's own, given back
  std::string announced_;  // the coming scene the front end was last told of
  bool over_ = false;
  int exitCode_ = 0;
};

}  // namespace pw
