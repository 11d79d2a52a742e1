// pedalworks: the game. Opens the menu in a window, or runs headless for tests, scripted
// demos and QA through the control protocol.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "frame/game.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/run_options.h"
#include "platform/scene_data_error.h"
#ifdef PW_HAVE_SDL
#include "platform/sdl/window.h"
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;

void usage() {
  std::cout <<
      R"(usage: pedalworks [options]
  --headless            no window; fixed 1/60 s frames as fast as the machine allows
  --control             read control commands from standard input (with --headless)
  --script FILE         run control commands from FILE
  --seconds S           headless run length without commands (default 10)
  --seed N              repeatable random numbers
  --data-dir DIR        where settings are stored (also PEDALWORKS_DATA_DIR)
  --scenes DIR          scene data folder (also PEDALWORKS_SCENES)
  --offline             report no network connection
  --fullscreen | --windowed
  --screenshot FILE --at SECONDS   write a PNG of the window at that game time, then quit
  --record FILE         write the played input as control commands
  --scene NAME          start in another scene than the menu (for development)
)";
}

std::filesystem::path defaultScenes() {
  if (const char* s = std::getenv("PEDALWORKS_SCENES"); s && *s) return s;
  return std::filesystem::path(PW_SOURCE_DIR) / "scenes";
}

int runCommands(pw::Engine& engine, std::istream& in, const pw::RunOptions& opt) {
  std::function<std::string(const std::string&)> shot;
#ifdef PW_HAVE_SDL
  shot = pw::sdl::offscreenShooter(engine);
#endif
  pw::ControlSession session(engine, [&] { engine.step(kFrame); }, shot);
  (void)opt;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::cout << session.handle(line) << std::endl;
    if (engine.fatalError()) {
      std::cerr << "pedalworks: " << *engine.fatalError() << '\n';
      return 2;
    }
    if (session.quitRequested() || engine.device().quitRequested()) return 0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pw::RunOptions opt;
  pw::EngineConfig config;
  config.sceneRoot = defaultScenes();
  config.dataDir = pw::Prefs::defaultDirectory();
  config.sceneList = pedalworks::sceneList();
  config.seed = std::random_device{}();
  bool offline = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "pedalworks: " << a << " needs a value\n";
        std::exit(64);
      }
      return argv[++i];
    };
    auto number = [&](const std::string& v) {
      try {
        return std::stod(v);
      } catch (...) {
        std::cerr << "pedalworks: " << a << " needs a number, not " << v << '\n';
        std::exit(64);
      }
    };
    if (a == "--headless") opt.headless = true;
    else if (a == "--control") opt.control = true;
    else if (a == "--script") opt.scriptFile = value();
    else if (a == "--seconds") opt.seconds = number(value());
    else if (a == "--seed") config.seed = static_cast<std::uint64_t>(number(value()));
    else if (a == "--data-dir") config.dataDir = value();
    else if (a == "--scenes") config.sceneRoot = value();
    else if (a == "--offline") offline = true;
    else if (a == "--fullscreen") opt.fullscreen = true;
    else if (a == "--windowed") opt.fullscreen = false;
    else if (a == "--screenshot") opt.screenshotFile = value();
    else if (a == "--at") opt.screenshotAt = number(value());
    else if (a == "--record") opt.recordFile = value();
    else if (a == "--scene") opt.startScene = value();
    else if (a == "--help" || a == "-h") return usage(), 0;
    else {
      std::cerr << "pedalworks: unknown option " << a << "\n";
      usage();
      return 64;
    }
  }

  const pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  std::unique_ptr<pw::Engine> engine;
  try {
    engine = std::make_unique<pw::Engine>(config, registry);
    engine->device().online = !offline;
    // The first scene's start already writes log lines ("1st Time Play"): keep or echo them.
    const bool commands = opt.control || !opt.scriptFile.empty();
    engine->log().setKeep(commands);
    engine->log().setEcho(!commands);
    engine->loadSceneNow(opt.startScene);
  } catch (const pw::SceneDataError& e) {
    std::cerr << "pedalworks: " << e.what() << '\n';
    return 2;
  }

  if (opt.control || !opt.scriptFile.empty()) {
    if (!opt.scriptFile.empty()) {
      std::ifstream in(opt.scriptFile);
      if (!in) {
        std::cerr << "pedalworks: cannot read script " << opt.scriptFile << '\n';
        return 66;
      }
      int rc = runCommands(*engine, in, opt);
      if (rc != 0 || !opt.control) return rc;
    }
    return runCommands(*engine, std::cin, opt);
  }

#ifdef PW_HAVE_SDL
  if (!opt.headless) {
    if (pw::sdl::displayAvailable()) return pw::sdl::runWindow(*engine, opt);
    std::cerr << "pedalworks: no display found; running headless\n";
  }
#else
  if (!opt.headless) std::cerr << "pedalworks: built without a window; running headless\n";
#endif
  engine->log().setEcho(true);
  const double seconds = opt.seconds < 0 ? 10 : opt.seconds;
  for (long f = 0, n = std::lround(seconds * 60); f < n; ++f) {
    engine->step(kFrame);
    if (engine->fatalError()) {
      std::cerr << "pedalworks: " << *engine->fatalError() << '\n';
      return 2;
    }
    if (engine->device().quitRequested()) break;
  }
  return 0;
}
