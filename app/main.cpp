// pedalworks: the game. Opens the menu in a window, or runs headless for tests, scripted
// demos and QA through the control protocol.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "app/game.h"
#include "app/scene_folder.h"
#include "frame/parents_settings.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/fatal_error.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/picture/picture_cache.h"
#include "platform/run_options.h"
#include "platform/scene/particles.h"
#include "platform/scene/scene_data_error.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_export.h"
#ifdef PW_HAVE_SDL
#include "platform/sdl/window.h"
#endif

namespace {

std::function<std::string(const std::string&)> shooter(const pw::Engine& engine,
                                                       const pw::ParticleField& particles,
                                                       const std::filesystem::path& cache) {
#ifdef PW_HAVE_SDL
  return pw::sdl::offscreenShooter(engine, particles, cache);
#else
  (void)engine, (void)particles, (void)cache;
  return {};
#endif
}

// Lines starting with # are comments. On standard input every other line is answered, an
// empty one too, so a client waiting for one answer per line never waits for ever; a script
// file may also use empty lines for layout.
int runCommands(pw::Engine& engine, pw::GameLoop& loop, const pw::ParticleField& particles,
                std::istream& in, bool skipEmpty, const std::filesystem::path& cache) {
  pw::ControlSession session(
      engine, [&] { loop.frame(); }, shooter(engine, particles, cache));
  for (std::string line; pw::readCommandLine(in, line);) {
    if (line.rfind('#', 0) == 0 || (skipEmpty && line.empty())) continue;
    std::cout << session.handle(line) << std::endl;
    if (loop.over()) return loop.exitCode();
    if (session.quitRequested() || engine.device().quitRequested()) return 0;
  }
  return 0;
}

// Plays fixed frames up to the asked game time and writes what the window would show.
int screenshotAt(pw::Engine& engine, pw::GameLoop& loop, const pw::ParticleField& particles,
                 const pw::RunOptions& opt) {
  auto shot = shooter(engine, particles, opt.pictureCache);
  if (!shot) {
    std::cerr << "pedalworks: screenshots need the window front end\n";
    return 1;
  }
  if (opt.screenshotAt > 0)
    if (const int code = loop.run(opt.screenshotAt); code != 0) return code;
  if (std::string err = shot(opt.screenshotFile); !err.empty()) {
    std::cerr << "pedalworks: " << err << '\n';
    return 1;
  }
  return 0;
}

// Comment lines for a recorded session: the command line that replays it.
std::string replayHeader(const pw::RunOptions& opt, const pw::EngineConfig& config, bool online) {
  std::string line = "# replay: pedalworks --headless --seed " + std::to_string(config.seed);
  if (!online) line += " --offline";
  if (opt.startScene != "Scene1") line += " --scene " + opt.startScene;
  // The parents' settings asked for on the command line change what the game does too.
  if (opt.mute.value_or(false)) line += " --mute";
  if (opt.noMusic.value_or(false)) line += " --no-music";
  if (opt.kiosk.value_or(false)) line += " --kiosk";
  line += " --data-dir DIR --script " + opt.recordFile + "\n";
  return "# a played session, one command per frame that changed the input\n" + line +
         "# DIR must hold the settings the session started with (" + config.dataDir.string() +
         ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = pedalworks::parseCommandLine(argc, argv, std::cout, std::cerr);
  if (const int* code = std::get_if<int>(&parsed)) return *code;
  const pedalworks::CommandLine& line = std::get<pedalworks::CommandLine>(parsed);
  pw::RunOptions opt = line.run;
  opt.pictureCache = pw::PictureCache::defaultDirectory();
  opt.exitWhenOver = true;
  pw::EngineConfig config;
  config.sceneRoot = pedalworks::sceneFolder(line.scenes);
  config.dataDir = line.dataDir.value_or(pw::Prefs::defaultDirectory());
  config.sceneList = pedalworks::sceneList();
  config.seed = line.seed.value_or(std::random_device{}());
  config.language = line.language ? pw::chooseLanguage(std::array{*line.language})
                                  : pw::chooseLanguage(pw::desktopLanguageTags(std::getenv));

  if (line.exportSounds) {
    const std::string err = pw::exportSounds(config.sceneRoot, *line.exportSounds);
    if (!err.empty()) std::cerr << "pedalworks: " << err << '\n';
    return err.empty() ? 0 : 1;
  }

  const pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  pw::ParticleField particles(config.seed);
  std::unique_ptr<pw::Engine> engine;
  // The engine, or null after saying why the scene data cannot be read.
  auto load = [&]() -> pw::Engine* {
    try {
      config.sounds = pw::readSoundBank(config.sceneRoot / "sounds");
      engine = std::make_unique<pw::Engine>(config, registry);
      engine->device().online = !line.offline;
      const pedalworks::ParentsSettings parents =
          pedalworks::ParentsSettings::stored(engine->prefs())
              .overriddenBy(opt.mute, opt.noMusic, opt.kiosk);
      parents.applyTo(engine->device());
      if (parents.kiosk) opt.fullscreen = true;
      // The first scene's start already writes log lines ("1st Time Play"): keep or echo them.
      const bool commands = opt.control || !opt.scriptFile.empty();
      engine->log().setKeep(commands);
      engine->log().setEcho(!commands);
      engine->loadSceneNow(opt.startScene);
    } catch (const pw::SceneDataError& e) {
      std::cerr << "pedalworks: " << e.what() << '\n';
      return nullptr;
    }
    return engine.get();
  };

  // Commands, scripts and screenshots run headless; so does the game where no window opens.
  const bool job = opt.control || !opt.scriptFile.empty() || !opt.screenshotFile.empty();
  if (!job && !opt.headless) {
#ifdef PW_HAVE_SDL
    if (pw::sdl::displayAvailable())  // the window opens while the game loads
      return pw::sdl::runWindow(load, particles, opt,
                                [&](bool online) { return replayHeader(opt, config, online); });
    if (!opt.recordFile.empty()) {
      std::cerr << "pedalworks: no display found; --record needs the window to record a game\n";
      return 1;
    }
    std::cerr << "pedalworks: no display found; running headless\n";
#else
    std::cerr << "pedalworks: built without a window; running headless\n";
#endif
  }
  if (!load()) return pw::kDataErrorExit;

  pw::HeadlessFrontEnd headless;
  pw::GameLoop loop(*engine, particles, headless);
  if (opt.control || !opt.scriptFile.empty()) {
    if (!opt.scriptFile.empty()) {
      // Only a file: a folder, a device or a pipe could run nothing or never end.
      std::error_code ec;
      const auto status = std::filesystem::status(opt.scriptFile, ec);
      std::ifstream in;
      if (std::filesystem::is_regular_file(status)) in.open(opt.scriptFile);
      if (!in.is_open()) {
        std::cerr << "pedalworks: cannot read script " << opt.scriptFile
                  << (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
                          ? ": not a regular file"
                          : "")
                  << '\n';
        return 66;
      }
      int rc = runCommands(*engine, loop, particles, in, true, opt.pictureCache);
      if (rc != 0 || !opt.control) return rc;
    }
    return runCommands(*engine, loop, particles, std::cin, false, opt.pictureCache);
  }
  if (!opt.screenshotFile.empty()) return screenshotAt(*engine, loop, particles, opt);

  engine->log().setEcho(true);
  const double seconds = opt.seconds < 0 ? 10 : opt.seconds;  // not given: 10 s
  return seconds > 0 ? loop.run(seconds) : 0;
}
