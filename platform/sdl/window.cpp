// The SDL window as the game's front end: its events as the game's input (pointer, keys,
// controllers), its place and fullscreen, and each frame's duties. One file, as each part
// is a few SDL calls on the one window.
#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/fatal_error.h"
#include "platform/frame_pacer.h"
#include "platform/front_end.h"
#include "platform/input/cursor_rule.h"
#include "platform/input/input_timeline.h"
#include "platform/input/key_names.h"
#include "platform/input/session_recorder.h"
#include "platform/scene/particles.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/big_blocks.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/screenshot.h"
#include "platform/services/network_check.h"
#include "platform/services/scoped_environment.h"
#include "platform/base/thread_c_locale.h"

namespace pw::sdl {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a stall must not throw the game's timing far ahead

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

struct SdlVideo {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~SdlVideo() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

using WindowPtr = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;
double seconds() {
  return static_cast<double>(SDL_GetTicks64()) / 1000;
}

// Ctrl+Alt+Shift+Q: the parent's way out, also of kiosk mode.
bool isLeaveChord(const SDL_KeyboardEvent& k) {
  const Uint16 m = k.keysym.mod;
  return k.keysym.scancode == SDL_SCANCODE_Q && (m & KMOD_CTRL) && (m & KMOD_ALT) &&
         (m & KMOD_SHIFT);
}

// A game controller works as the focus's keys: the D-pad moves, A acts, B puts back.
const char* controllerKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "Down";
    case SDL_CONTROLLER_BUTTON_A:
      return "Return";
    case SDL_CONTROLLER_BUTTON_B:
      return "Cancel";
    default:
      return nullptr;
  }
}

// Game controllers, opened as they are plugged in; none is needed.
class Controllers {
 public:
  Controllers() : ok_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
  ~Controllers() {
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;
  void added(int index) {
    if (ok_ && SDL_IsGameController(index))
      if (SDL_GameController* c = SDL_GameControllerOpen(index)) open_.push_back(c);
  }

 private:
  bool ok_;
  std::vector<SDL_GameController*> open_;
};

// For scripts/measure-startup: the wall clock at a moment of the run.
void reportNow(const char* what) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::cerr << what << " at " << ns.count() << " ns" << std::endl;
}

// The window loop's view of one SDL event: pointer, keys, window changes.
// Fullscreen on the window's own screen, also where no window manager enlarges it.
void enterFullscreen(SDL_Window* window) {
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) == 0 &&
      screen.w > 0 && screen.h > 0) {
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
  }
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

class EventReader {
 public:
  // `windowed`: the size to come back to from fullscreen when the game opened in it.
  EventReader(SDL_Window* window, InputTimeline& timeline, const Device& device, SDL_Point windowed)
      : window_(window),
        timeline_(timeline),
        device_(device),
        windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed.x, windowed.y} {}

  // False when the window was closed.
  bool read(const SDL_Event& e, const View& view) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:  // a kiosk is not closed from the desktop
        return device_.kiosk || e.window.event != SDL_WINDOWEVENT_CLOSE;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          timeline_.pointerDown(fromWindow(view, e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          cursor_.mouseMoved(seconds());
          timeline_.pointerMove(fromWindow(view, e.motion.x, e.motion.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          timeline_.pointerUp();
        break;
      case SDL_FINGERDOWN:
        cursor_.touched();
        if (!tracking_) {
          tracking_ = true;
          finger_ = e.tfinger.fingerId;
          timeline_.pointerDown(fromTouch(view, e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (tracking_ && finger_ == e.tfinger.fingerId)
          timeline_.pointerMove(fromTouch(view, e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (tracking_ && finger_ == e.tfinger.fingerId) {
          tracking_ = false;
          timeline_.pointerUp();
        }
        break;
      case SDL_KEYDOWN:
        if (isLeaveChord(e.key)) return false;
        if (isBack(e.key.keysym.scancode)) timeline_.backDown();
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat && !device_.kiosk)
          toggleFullscreen();
        static_assert(SDL_SCANCODE_TAB == 43 && SDL_SCANCODE_KP_0 == 98, "USB HID usages");
        if (const char* k = keyNameOfUsage(e.key.keysym.scancode, e.key.keysym.mod & KMOD_SHIFT,
                                           e.key.keysym.mod & KMOD_NUM);
            k && !e.key.repeat)
          timeline_.key(k);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        controllers_.added(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (const char* k = controllerKey(e.cbutton.button)) timeline_.key(k);
        break;
      case SDL_KEYUP:
        if (isBack(e.key.keysym.scancode)) timeline_.backUp();
        break;
      default:
        break;
    }
    return true;
  }

  bool cursorVisible() const { return cursor_.visible(seconds()); }

 private:
  static bool isBack(SDL_Scancode s) {
    return s == SDL_SCANCODE_ESCAPE || s == SDL_SCANCODE_AC_BACK;
  }

  // Mouse positions come in window points; the view works in output pixels (HiDPI).
  Vec2 fromWindow(const View& view, int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return view.toWorld({x * static_cast<float>(view.pixelWidth()) / std::max(1, ww),
                         y * static_cast<float>(view.pixelHeight()) / std::max(1, wh)});
  }
  Vec2 fromTouch(const View& view, float x, float y) const {
    return view.toWorld({x * view.pixelWidth(), y * view.pixelHeight()});
  }
  // With no window manager nobody resizes the window for fullscreen and back: it is
  // placed over its screen first, as --fullscreen opens it, and put back by hand after.
  void toggleFullscreen() {
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      enterFullscreen(window_);
      return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }

  SDL_Window* window_;
  InputTimeline& timeline_;
  const Device& device_;
  CursorRule cursor_;
  Controllers controllers_;
  bool tracking_ = false;  // the one finger that is the pointer
  SDL_FingerID finger_ = 0;
  SDL_Rect windowed_;  // where the window was before fullscreen
};

// What the game asks of the device that a window can honour.
void applyToWindow(SDL_Window* window, Device& device, bool cursorWanted) {
  SDL_ShowCursor(device.cursorVisible && cursorWanted ? SDL_ENABLE : SDL_DISABLE);
  if (device.neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  device.fullScreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (device.kiosk && !device.fullScreen) enterFullscreen(window);
}

struct WindowPlace {
  int x, y, w, h;
  Uint32 flags;
};

// Fullscreen opens a window as large as the screen, on it, so the picture is drawn at the
// screen's size even where no window manager is there to enlarge it.
WindowPlace windowPlace(const RunOptions& opt) {
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Rect screen{};
  if (opt.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0)
    return {screen.x, screen.y, screen.w, screen.h, flags | SDL_WINDOW_FULLSCREEN_DESKTOP};
  return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.windowWidth, opt.windowHeight, flags};
}

// The window as the game's front end: SDL's clock, events, renderer and sound device.
class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd(SDL_Window* window, SDL_Renderer* renderer, SvgRasteriser& rasteriser,
                 Device& device, SDL_Point windowed)
      : window_(window),
        renderer_(renderer),
        painter_(renderer, rasteriser),
        events_(window, timeline_, device, windowed),
        last_(SDL_GetPerformanceCounter()),
        pacer_(kFrame, now()) {}

  // The recorder, once the replay header is known; false when its file cannot be written.
  bool record(const std::string& file, const std::string& header) {
    recorder_.emplace(file, header);
    return recorder_->ok();
  }
  // After the last frame: false when the session could not be written all through (said
  // on stderr when it happened).
  bool finishRecording() {
    if (!recorder_) return true;
    if (!recorder_->ok()) return false;
    recorder_->flush();
    if (!recorder_->ok()) std::cerr << "pedalworks: " << recorder_->error() << '\n';
    return recorder_->ok();
  }
  const std::string& recordingError() const { return recorder_->error(); }
  ~WindowFrontEnd() override {
    if (recorder_) recorder_->flush();
  }

  void start(Device& device) override {
    if (device.online && !networkLooksReachable()) device.online = false;
  }

  double nextFrameSeconds() override {
    const Uint64 counter = SDL_GetPerformanceCounter();
    const double measured = static_cast<double>(counter - last_) / tick_;
    last_ = counter;
    // A recorded session runs at the fixed frame its replay will use.
    return recorder_ ? kFrame : std::clamp(measured, 0.0, kLongestFrame);
  }
  void waitForNextFrame() override {
    // Some drivers claim a synchronised present and return at once: the pacer holds the
    // frames to 60 a second either way.
    const double wait = pacer_.waitAfterFrame(now());
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }

  bool readInput(Input& input) override {
    bool open = true;
    for (SDL_Event e; SDL_PollEvent(&e);) {
      open = events_.read(e, painter_.view()) && open;
      // The window's surface may be new, or the renderer's pictures lost.
      if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
          e.type == SDL_RENDER_DEVICE_RESET)
        painter_.drawWholeNext();
    }
    const std::string command = timeline_.nextFrame(input);
    if (recorder_ && recorder_->ok()) {
      recorder_->frame(command);
      if (!recorder_->ok()) std::cerr << "pedalworks: " << recorder_->error() << '\n';
    }
    return open;
  }

  void draw(const Engine& engine, const std::vector<Particle>& particles) override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    painter_.draw(engine, particles, w, h);
    painter_.show();
    if (reportFirstFrame_) {  // for scripts/measure-startup: the wall clock when it showed
      reportFirstFrame_ = false;
      reportNow("first frame");
    }
  }
  void prepareScene(const Engine& engine, const std::string& scene) override {
    painter_.prefetchScene(engine, scene);
  }

  // Muted, no sound device is open; it opens and closes as the parents' setting changes.
  void playAudio(Engine& engine) override {
    if (engine.device().mute) {
      audio_.reset();
      return;
    }
    if (!audio_) audio_.emplace().open(engine.sounds());
    audio_->sync(engine);
  }
  // The sound fades out (a buffer or two) before a process that ends at once takes the
  // device away mid-wave; the clips not made by then never are.
  void fadeSoundOut() {
    if (audio_) audio_->fadeOut();
  }

  void applyDevice(Device& device) override {
    applyToWindow(window_, device, events_.cursorVisible());
  }
  void openUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }

 private:
  double now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / tick_; }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Painter painter_;
  std::optional<AudioOut> audio_;
  std::optional<SessionRecorder> recorder_;
  InputTimeline timeline_;
  EventReader events_;
  const double tick_ = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last_;
  FramePacer pacer_;
  bool reportFirstFrame_ = envSet("PEDALWORKS_REPORT_FIRST_FRAME");
};

// Ends the process at once: the window goes, and nothing waits for a sound or a picture
// being made, or for the sound device to close (the sound has faded out by then). Settings are
// stored as they change and the recording is written by now, so nothing is lost.
[[noreturn]] void exitNow(SDL_Window* window, int code) {
  SDL_HideWindow(window);
  if (envSet("PEDALWORKS_REPORT_FIRST_FRAME")) reportNow("exiting");  // the fade is over
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

bool displayAvailable() {
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

int runWindow(const std::function<Engine*()>& load, ParticleField& particles, const RunOptions& opt,
              const std::function<std::string(bool online)>& replayHeader) {
  returnBigBlocksWhenFreed();
  // The game takes no typed text, yet opening X11's input method reads the locale's whole
  // table of compose sequences, a character at a time: about 12 ms of the way to the first
  // frame. An empty table is read instead, while the video opens only; set before any thread
  // of ours starts.
  std::optional<ScopedEnvironment> noCompose;
  noCompose.emplace("XCOMPOSEFILE", "/dev/null");
  // The first frame's pictures are rasterised while the window and its renderer open.
  SvgRasteriser rasteriser(0, opt.pictureCache);
  // The game loads while SDL opens its video, each taking tens of milliseconds, and as a
  // window's size is known before, its first frame's pictures are asked for meanwhile too.
  Engine* loaded = nullptr;
  std::exception_ptr failed;
  std::jthread ahead([&] {
    const ThreadCLocale numbers;  // SDL sets the user's locale while the video opens
    try {
      loaded = load();
      if (loaded && !opt.fullscreen)
        startFirstFrame(rasteriser, *loaded, particles.particles(), opt.windowWidth,
                        opt.windowHeight);
    } catch (...) {
      failed = std::current_exception();
    }
  });
  // Closing the window is a window event of its own, so a kiosk can refuse it; only a
  // signal arrives as SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SdlVideo video;
  ahead.join();       // the engine is this thread's from here on
  noCompose.reset();  // what the processes the game starts (a browser) see is the user's
  if (failed) std::rethrow_exception(failed);
  if (!loaded) return kDataErrorExit;
  Engine& engine = *loaded;
  if (!video.ok) {
    std::cerr << "pedalworks: cannot open a window: " << SDL_GetError() << '\n';
    return 1;
  }
  const WindowPlace place = windowPlace(opt);
  if (opt.fullscreen)  // sized by the screen: asked for while the window opens
    ahead = std::jthread(
        [&] { startFirstFrame(rasteriser, engine, particles.particles(), place.w, place.h); });
  WindowPtr window(SDL_CreateWindow("Pedalworks", place.x, place.y, place.w, place.h, place.flags),
                   SDL_DestroyWindow);
  RendererChoice choice;
  if (window) choice = chooseRenderer(window.get(), opt.renderer);
  if (opt.verbose)
    std::cerr << "pedalworks: renderer " << (choice.name.empty() ? "none" : choice.name) << ": "
              << choice.why << '\n';
  RendererPtr renderer = std::move(choice.renderer);
  if (!window || !renderer) {
    std::cerr << "pedalworks: cannot open a window: "
              << (window && !choice.why.empty() ? choice.why : SDL_GetError()) << '\n';
    return 1;
  }
  SDL_SetWindowMinimumSize(window.get(), 480, 270);
  if (ahead.joinable()) ahead.join();  // the engine is the game loop's from here on

  WindowFrontEnd frontEnd(window.get(), renderer.get(), rasteriser, engine.device(),
                          {opt.windowWidth, opt.windowHeight});
  GameLoop loop(engine, particles, frontEnd);
  if (!opt.recordFile.empty() &&
      !frontEnd.record(opt.recordFile, replayHeader(engine.device().online))) {
    std::cerr << "pedalworks: " << frontEnd.recordingError() << '\n';
    return 73;
  }
  int code = loop.run(opt.seconds);
  if (envSet("PEDALWORKS_REPORT_FIRST_FRAME")) reportNow("game over");  // and when it ended
  code = !frontEnd.finishRecording() && code == 0 ? 74 : code;
  if (opt.exitWhenOver) {
    // Whatever is being made ends while the sound fades out, so that no thread is still busy
    // when the process ends: each would have to be given a core once more to be ended.
    rasteriser.stop();
    frontEnd.fadeSoundOut();
    exitNow(window.get(), code);
  }
  return code;
}

std::function<std::string(const std::string&)> offscreenShooter(
    const Engine& engine, const ParticleField& particles, const std::filesystem::path& cacheDir) {
  auto shooter =
      std::make_shared<Screenshotter>(Screenshotter::kWidth, Screenshotter::kHeight, cacheDir);
  return [shooter, &engine, &particles](const std::string& file) {
    return shooter->write(engine, particles.particles(), file);
  };
}

}  // namespace pw::sdl
