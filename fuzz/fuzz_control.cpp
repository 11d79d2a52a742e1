// The control protocol on one input, one command per line, on a fresh engine with Scene6
// of the game's own data. Every answer must be exactly one JSON object on one line.
// Game time is capped per input so that `step 3600` stays fast: past the cap a frame does
// nothing, the commands are still answered.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "frame/game.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/sound_bank.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrameBudget = 600;  // 10 s of game time per input

[[noreturn]] void violation(const std::string& line, const std::string& answer, const char* what) {
  std::fprintf(stderr, "control answer %s\ncommand: %s\nanswer: %s\n", what, line.c_str(),
               answer.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path scenes = fs::path(PW_SOURCE_DIR) / "scenes";
  static const pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  static const auto clipLengths = pw::clipLengths(scenes / "sounds");
  static const auto sprites = pw::readSprites(scenes / "sprites");

  pw::EngineConfig config;
  config.sceneRoot = scenes;
  config.sprites = sprites;
  config.seed = 7;
  config.sceneList = pedalworks::sceneList();
  pw::Engine engine(config, registry);
  engine.clipLength = clipLengths;
  engine.loadSceneNow("Scene6");

  // One frame as the headless game runs it: the engine, then the particles.
  pw::ParticleField particles(config.seed);
  int frames = 0;
  pw::ControlSession session(engine, [&] {
    if (frames < kFrameBudget) {
      ++frames;
      engine.step(1.0 / 60);
      particles.update(engine, 1.0 / 60);
    }
  });

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    std::size_t cut = rest.find('\n');
    std::string line(rest.substr(0, cut));
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    if (line.empty() || line[0] == '#') continue;
    const std::string answer = session.handle(line);
    if (answer.find('\n') != std::string::npos || answer.find('\r') != std::string::npos)
      violation(line, answer, "spans lines");
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_discarded()) violation(line, answer, "is not JSON");
    if (!j.is_object()) violation(line, answer, "is not an object");
    if (engine.fatalError() || session.quitRequested() || engine.device().quitRequested()) break;
  }
  return 0;
}
