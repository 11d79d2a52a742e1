// The control protocol on one input, one command per line, answered as `--control` answers
// standard input: every line but a # comment, an empty one too, through the headless game
// loop, on a fresh engine with Scene6 of the game's own data. Every answer must be exactly
// one JSON object on one line.
//
// Inputs are independent: what is read once per process (behaviours, sprites, clip lengths)
// is never changed by an input, each input gets its own engine, particles and session, and
// the game's process-wide values start as in a fresh process. fuzz/check-independent
// checks it: with PW_FUZZ_TRANSCRIPT=FILE every input appends the hash of its bytes and of
// its answers to FILE.
//
// Game time is capped per input so that `step 3600` stays fast: past the cap a frame does
// nothing, the commands are still answered.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "frame/game_manager.h"
#include "frame/scene_list.h"
#include "platform/control.h"
#include "platform/engine.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/scene/particles.h"
#include "platform/sound/sound_bank.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrameBudget = 600;  // 10 s of game time per input

// Read once per process; no input changes any of it.
struct Prepared {
  fs::path scenes = fs::path(PW_SOURCE_DIR) / "scenes";
  pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  std::shared_ptr<const pw::SoundBank> sounds = pw::readSoundBank(scenes / "sounds");
  std::shared_ptr<const pw::SpriteCatalog> sprites = pw::readSprites(scenes / "sprites");
  std::vector<std::string> sceneList = pedalworks::sceneList();
  const char* transcript = std::getenv("PW_FUZZ_TRANSCRIPT");
};

// FNV-1a, 64 bits: enough to tell two transcripts apart.
std::uint64_t fnv(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

[[noreturn]] void violation(const std::string& line, const std::string& answer, const char* what) {
  std::fprintf(stderr, "control answer %s\ncommand: %s\nanswer: %s\n", what, line.c_str(),
               answer.c_str());
  std::abort();
}

// One JSON object on one line: no line break, valid JSON, and an object (a valid JSON text
// that starts with '{' is one). Validated without building the document.
void checkAnswer(const std::string& line, const std::string& answer) {
  if (answer.find_first_of("\r\n") != std::string::npos) violation(line, answer, "spans lines");
  if (!nlohmann::json::accept(answer)) violation(line, answer, "is not JSON");
  if (answer.front() != '{') violation(line, answer, "is not an object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Prepared prepared;
  GameManager::Instance().startAfresh();

  pw::EngineConfig config;
  config.sceneRoot = prepared.scenes;
  config.sprites = prepared.sprites;
  config.sounds = prepared.sounds;
  config.seed = 7;
  config.sceneList = prepared.sceneList;
  pw::Engine engine(config, prepared.registry);
  engine.log().setKeep(true);  // as in a control session: `log` answers the game's lines
  engine.loadSceneNow("Scene6");

  pw::ParticleField particles(config.seed);
  pw::HeadlessFrontEnd headless;
  pw::GameLoop loop(engine, particles, headless);
  int frames = 0;
  pw::ControlSession session(engine, [&] {
    if (frames < kFrameBudget) {
      ++frames;
      loop.frame();
    }
  });

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::uint64_t answers = fnv({});
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\n');
    const std::string line(rest.substr(0, cut));
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    if (line.rfind('#', 0) == 0) continue;
    const std::string answer = session.handle(line);
    checkAnswer(line, answer);
    answers = fnv(answer + '\n', answers);
    if (loop.over() || session.quitRequested() || engine.device().quitRequested()) break;
  }

  if (prepared.transcript)
    if (std::FILE* f = std::fopen(prepared.transcript, "a")) {
      std::fprintf(
          f, "%016llx %016llx\n",
          static_cast<unsigned long long>(fnv({reinterpret_cast<const char*>(data), size})),
          static_cast<unsigned long long>(answers));
      std::fclose(f);
    }
  return 0;
}
