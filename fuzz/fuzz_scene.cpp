// The scene loader on one input: a scene file, then after a NUL byte an optional kit
// (kit/fuzz.json, which the scene may include), then after another NUL an optional sprite
// manifest (sprites/fuzz/manifest.json). The game's own kits, sprites and sounds sit beside
// them. A SceneDataError is the answer to bad data; anything else is a fault.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/game.h"
#include "fuzz/fuzz_common.h"
#include "platform/engine.h"
#include "platform/scene/scene_data_error.h"
#include "platform/scene/scene_loader.h"

namespace fs = std::filesystem;

namespace {

struct Stage {
  fs::path root = pwfuzz::privateDir("pw-fuzz-scene");
  pwfuzz::Cleanup cleanup{root};
  pw::BehaviourRegistry registry = pedalworks::gameBehaviours();

  Stage() {
    const fs::path game = fs::path(PW_SOURCE_DIR) / "scenes";
    fs::create_directories(root / "kit");
    fs::create_directories(root / "sprites");
    for (const auto& e : fs::directory_iterator(game / "kit"))
      fs::create_symlink(e.path(), root / "kit" / e.path().filename());
    for (const auto& e : fs::directory_iterator(game / "sprites"))
      if (e.is_directory())
        fs::create_directory_symlink(e.path(), root / "sprites" / e.path().filename());
    fs::create_directory_symlink(game / "sounds", root / "sounds");
    gameSprites = pw::readSprites(root / "sprites");
  }
  std::shared_ptr<const pw::SpriteCatalog> gameSprites;  // read once: the input adds at most one
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Stage stage;
  auto parts = pwfuzz::splitParts(data, size, 3);
  std::error_code ec;
  pwfuzz::writeFile(stage.root / "Fuzz.json", parts[0]);
  if (parts[1].empty())
    fs::remove(stage.root / "kit" / "fuzz.json", ec);
  else
    pwfuzz::writeFile(stage.root / "kit" / "fuzz.json", parts[1]);
  const fs::path manifest = stage.root / "sprites" / "fuzz" / "manifest.json";
  if (parts[2].empty()) {
    fs::remove_all(manifest.parent_path(), ec);
  } else {
    fs::create_directories(manifest.parent_path());
    pwfuzz::writeFile(manifest, parts[2]);
  }

  try {
    pw::EngineConfig config;
    config.sprites = stage.gameSprites;
    if (!parts[2].empty()) {
      auto sprites = std::make_shared<pw::SpriteCatalog>(*stage.gameSprites);
      sprites->loadCollection(manifest);
      config.sprites = sprites;
    }
    config.sceneRoot = stage.root;
    config.seed = 7;
    config.sceneList = pedalworks::sceneList();
    pw::Engine engine(config, stage.registry);
    pw::SceneData scene = pw::loadSceneFile(stage.root, "Fuzz");
    pw::instantiate(engine, stage.registry, scene);
  } catch (const pw::SceneDataError&) {
  }
  return 0;
}
