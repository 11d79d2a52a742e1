#pragma once
// An engine on a scene folder of its own, for tests that build small scenes by hand, or on
// the game's own scene data, played in whole 1/60 s frames on the stand-in front end.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/front_end.h"
#include "platform/scene/particles.h"
#include "stand_in_front_end.h"

namespace pwtest {

inline std::filesystem::path freshDir(const std::string& stem) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             (stem + "-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

struct Stage {
  Stage() = default;
  // On the game's own scene data instead of a folder of the test's.
  explicit Stage(const std::filesystem::path& scenes) : root(scenes), ownsRoot(false) {}
  std::filesystem::path root = freshDir("pw-scenes");
  bool ownsRoot = true;
  std::filesystem::path data = freshDir("pw-data");
  pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  std::unique_ptr<pw::Engine> engine;
  StandInFrontEnd frontEnd;
  pw::ParticleField particles;
  std::unique_ptr<pw::GameLoop> loop;

  ~Stage() {
    loop.reset();
    engine.reset();
    std::error_code ec;
    if (ownsRoot) std::filesystem::remove_all(root, ec);
    std::filesystem::remove_all(data, ec);
  }
  void write(const std::string& relative, const std::string& text) const {
    auto p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  static std::filesystem::path gameScenes() {
    return std::filesystem::path(PW_SOURCE_DIR) / "scenes";
  }
  static Stage game() { return Stage(gameScenes()); }
  pw::Engine& start(const std::string& scene = "Test", std::uint64_t seed = 7) {
    pw::EngineConfig c;
    c.sceneRoot = root;
    c.dataDir = data;
    c.seed = seed;
    c.sceneList = pedalworks::sceneList();
    loop.reset();
    engine = std::make_unique<pw::Engine>(c, registry);
    engine->log().setKeep(true);
    if (!scene.empty()) engine->loadSceneNow(scene);
    loop = std::make_unique<pw::GameLoop>(*engine, particles, frontEnd);
    return *engine;
  }
  void frame() { loop->frame(); }
  // Whole frames of 1/60 s, on the stand-in front end.
  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) frame();
  }
  // A finger down on the object for one frame, lifted on the next.
  void tap(const std::string& name) {
    const pw::Vec3 p = obj(name).worldPosition();
    frontEnd.touch({p.x, p.y}, true);
    frame();
    frontEnd.touch({p.x, p.y}, false);
    frame();
  }
  double time() const { return engine->clock().gameTime; }
  pw::SceneObject& obj(const std::string& name) const {
    pw::SceneObject* o = engine->find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  int tweens(const std::string& name) const {
    return engine->tweens().runningCount(obj(name).id());
  }
  bool animating(const std::string& name) const {
    const pw::SceneObject& o = obj(name);
    return o.animation && !o.animation->playing.empty();
  }
  // How often an audio source or particle system was started.
  int plays(const std::string& name) const {
    const pw::SceneObject& o = obj(name);
    return o.audio ? o.audio->playCount : o.particles ? o.particles->playCount : 0;
  }
};

// A station's real scene data, started, for tests that watch its chain frame by frame.
struct Station : Stage {
  explicit Station(const std::string& scene, std::uint64_t seed = 5) : Stage(gameScenes()) {
    start(scene, seed);
  }
};

}  // namespace pwtest
