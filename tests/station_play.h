#pragma once
// A station's real scene data on an engine with the game's behaviours, played in whole
// 1/60 s frames on the stand-in front end, for tests that watch a station's chain frame by
// frame.
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game.h"
#include "fixture.h"
#include "platform/engine.h"
#include "platform/front_end.h"
#include "platform/scene/particles.h"
#include "stand_in_front_end.h"

namespace pwtest {

struct Station {
  std::filesystem::path data = freshDir("pw-station");
  pw::BehaviourRegistry registry = pedalworks::gameBehaviours();
  std::unique_ptr<pw::Engine> engine;
  StandInFrontEnd frontEnd;
  pw::ParticleField particles;
  std::unique_ptr<pw::GameLoop> loop;

  explicit Station(const std::string& scene, std::uint64_t seed = 5) {
    pw::EngineConfig c;
    c.sceneRoot = std::filesystem::path(PW_SOURCE_DIR) / "scenes";
    c.dataDir = data;
    c.seed = seed;
    c.sceneList = pedalworks::sceneList();
    engine = std::make_unique<pw::Engine>(c, registry);
    engine->loadSceneNow(scene);
    loop = std::make_unique<pw::GameLoop>(*engine, particles, frontEnd);
  }
  ~Station() {
    loop.reset();
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  void frame() { loop->frame(); }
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

}  // namespace pwtest
