// pedalworks: the game. Opens the menu in a window, or runs headless for tests, scripted
// demos and QA through the control protocol.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "frame/game.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/particles.h"
#include "platform/run_options.h"
#include "platform/scene_data_error.h"
#include "platform/sound_bank.h"
#include "platform/sound_export.h"
#ifdef PW_HAVE_SDL
#include "platform/sdl/network_check.h"
#include "platform/sdl/window.h"
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxSeconds = 24 * 60 * 60;     // --seconds and --at
constexpr double kMaxSeed = 9007199254740992.0;  // 2^53: every whole number up to it is exact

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
  --export-sounds DIR   write every clip as a WAV file, as the game plays it, then quit
)";
}

std::filesystem::path defaultScenes() {
  if (const char* s = std::getenv("PEDALWORKS_SCENES"); s && *s) return s;
  return std::filesystem::path(PW_SOURCE_DIR) / "scenes";
}

// One headless frame: the engine, then the particles, as the window does it.
void headlessFrame(pw::Engine& engine, pw::ParticleField& particles) {
  engine.step(kFrame);
  particles.update(engine, kFrame);
}

std::function<std::string(const std::string&)> shooter(const pw::Engine& engine,
                                                       const pw::ParticleField& particles) {
#ifdef PW_HAVE_SDL
  return pw::sdl::offscreenShooter(engine, particles);
#else
  (void)engine, (void)particles;
  return {};
#endif
}

// Lines starting with # are comments. On standard input every other line is answered, an
// empty one too, so a client waiting for one answer per line never waits for ever; a script
// file may also use empty lines for layout.
int runCommands(pw::Engine& engine, pw::ParticleField& particles, std::istream& in,
                bool skipEmpty) {
  pw::ControlSession session(
      engine, [&] { headlessFrame(engine, particles); }, shooter(engine, particles));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind('#', 0) == 0 || (skipEmpty && line.empty())) continue;
    std::cout << session.handle(line) << std::endl;
    if (engine.fatalError()) {
      std::cerr << "pedalworks: " << *engine.fatalError() << '\n';
      return 2;
    }
    if (session.quitRequested() || engine.device().quitRequested()) return 0;
  }
  return 0;
}

// Plays fixed frames up to the asked game time and writes what the window would show.
int screenshotAt(pw::Engine& engine, pw::ParticleField& particles, const pw::RunOptions& opt) {
  auto shot = shooter(engine, particles);
  if (!shot) {
    std::cerr << "pedalworks: screenshots need the window front end\n";
    return 1;
  }
  for (long f = 0, n = std::lround(opt.screenshotAt * 60); f < n; ++f) {
    headlessFrame(engine, particles);
    if (engine.fatalError()) {
      std::cerr << "pedalworks: " << *engine.fatalError() << '\n';
      return 2;
    }
    if (engine.device().quitRequested()) break;
  }
  if (std::string err = shot(opt.screenshotFile); !err.empty()) {
    std::cerr << "pedalworks: " << err << '\n';
    return 1;
  }
  return 0;
}

// Comment lines for a recorded session: the command line that replays it.
std::string replayHeader(const pw::RunOptions& opt, const pw::EngineConfig& config, bool offline) {
  std::string line = "# replay: pedalworks --headless --seed " + std::to_string(config.seed);
  if (offline) line += " --offline";
  if (opt.startScene != "Scene1") line += " --scene " + opt.startScene;
  line += " --data-dir DIR --script " + opt.recordFile + "\n";
  return "# a played session, one command per frame that changed the input\n" + line +
         "# DIR must hold the settings the session started with (" + config.dataDir.string() +
         ")\n";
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
  std::string exportDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "pedalworks: " << a << " needs a value\n";
        std::exit(64);
      }
      return argv[++i];
    };
    auto bad = [&](const std::string& v, const char* wanted) {
      std::cerr << "pedalworks: " << a << " needs " << wanted << ", not \"" << v << "\"\n";
      std::exit(64);
    };
    // Game time in seconds: a plain decimal number from 0 to a day.
    auto seconds = [&]() {
      const std::string v = value();
      const std::optional<double> s = pw::parseDecimal(v);
      if (!s || *s < 0 || *s > kMaxSeconds) bad(v, "a number of seconds from 0 to 86400");
      return *s;
    };
    // A whole number that a double holds exactly, so the seed asked for is the seed used.
    auto seed = [&]() {
      const std::string v = value();
      const std::optional<double> s = pw::parseDecimal(v);
      const std::optional<std::uint64_t> n = s && *s == std::trunc(*s) && *s <= kMaxSeed
                                                 ? pw::checkedInteger<std::uint64_t>(*s)
                                                 : std::nullopt;
      if (!n) bad(v, "a whole number from 0 to 9007199254740992");
      return *n;
    };
    if (a == "--headless")
      opt.headless = true;
    else if (a == "--control")
      opt.control = true;
    else if (a == "--script")
      opt.scriptFile = value();
    else if (a == "--seconds")
      opt.seconds = seconds();
    else if (a == "--seed")
      config.seed = seed();
    else if (a == "--data-dir")
      config.dataDir = value();
    else if (a == "--scenes")
      config.sceneRoot = value();
    else if (a == "--offline")
      offline = true;
    else if (a == "--fullscreen")
      opt.fullscreen = true;
    else if (a == "--windowed")
      opt.fullscreen = false;
    else if (a == "--screenshot")
      opt.screenshotFile = value();
    else if (a == "--at")
      opt.screenshotAt = seconds();
    else if (a == "--record")
      opt.recordFile = value();
    else if (a == "--scene")
      opt.startScene = value();
    else if (a == "--export-sounds")
      exportDir = value();
    else if (a == "--help" || a == "-h")
      return usage(), 0;
    else {
      std::cerr << "pedalworks: unknown option " << a << "\n";
      usage();
      return 64;
    }
  }

  if (!exportDir.empty()) {
    const std::string err = pw::exportSounds(config.sceneRoot, exportDir);
    if (!err.empty()) std::cerr << "pedalworks: " << err << '\n';
    return err.empty() ? 0 : 1;
  }

  const pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  pw::ParticleField particles(config.seed);
  std::unique_ptr<pw::Engine> engine;
  try {
    engine = std::make_unique<pw::Engine>(config, registry);
    // Headless runs know how long each clip lasts too; the window's sound replaces this.
    engine->clipLength = pw::clipLengths(config.sceneRoot / "sounds");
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
      int rc = runCommands(*engine, particles, in, true);
      if (rc != 0 || !opt.control) return rc;
    }
    return runCommands(*engine, particles, std::cin, false);
  }

  if (!opt.screenshotFile.empty()) return screenshotAt(*engine, particles, opt);

#ifdef PW_HAVE_SDL
  if (!opt.headless) {
    if (pw::sdl::displayAvailable()) {
      if (!offline && !pw::sdl::networkLooksReachable()) offline = true;
      engine->device().online = !offline;
      return pw::sdl::runWindow(*engine, particles, opt, replayHeader(opt, config, offline));
    }
    std::cerr << "pedalworks: no display found; running headless\n";
  }
#else
  if (!opt.headless) std::cerr << "pedalworks: built without a window; running headless\n";
#endif
  engine->log().setEcho(true);
  const double seconds = opt.seconds < 0 ? 10 : opt.seconds;  // not given: 10 s
  for (long f = 0, n = std::lround(seconds * 60); f < n; ++f) {
    headlessFrame(*engine, particles);
    if (engine->fatalError()) {
      std::cerr << "pedalworks: " << *engine->fatalError() << '\n';
      return 2;
    }
    if (engine->device().quitRequested()) break;
  }
  return 0;
}
