#pragma once
// Particle simulation on the CPU: every playing particle system emits by its preset, and
// the live particles are kept here for drawing. The field draws from a generator of its
// own, seeded at construction: repeatable for a seed, and the game's random choices do not
// depend on the frame rate or on whether particles are shown.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object_id.h"
#include "platform/services/random.h"

namespace pw {

class Engine;

struct Particle {
  ObjectId emitter;
  Vec2 position;  // world
  Vec2 velocity;
  float z = 0;
  float size = 0.1f;  // world units
  float rotation = 0;
  float spin = 0;
  float age = 0, life = 1;
  Color color;
  std::string sprite;  // in the "common" collection; empty: a round dot
  int sortingOrder = 0;
  // How it changes over its life.
  float startSize = 0.1f, endSize = 0.1f;
  float startAlpha = 1;
  float fadeIn = 0;   // share of the life spent fading in
  float gravity = 0;  // world units per second squared, downwards
  float drag = 0;     // share of the speed lost per second
};

class ParticleField {
 public:
  static constexpr std::size_t kMaxParticles = 2000;  // nothing emits past this

  explicit ParticleField(std::uint64_t seed = 1) : random_(seed) {}

  // A rise in a system's play count since the last call is a new play: burst presets emit
  // their burst, continuous presets emit while the system is playing. Advances and retires
  // the live particles; those whose emitter is gone go with it.
  void update(Engine& engine, double dt);
  const std::vector<Particle>& particles() const { return particles_; }
  // Preset names the scene data may use.
  static const std::vector<std::string>& presets();

 private:
  struct Seen {
    ObjectId id;
    int plays = 0;
    double emitCarry = 0;
    bool visited = false;
  };
  Seen& seen(ObjectId id);
  void advance(Engine& engine, float dt);

  Random random_;
  std::vector<Particle> particles_;
  std::vector<Seen> seen_;
};

}  // namespace pw
