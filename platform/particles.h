#pragma once
// Particle simulation on the CPU with the engine's seeded random numbers: every playing
// particle system emits by its preset, and the live particles are kept here for drawing.
#include <string>
#include <vector>

#include "math.h"
#include "object_id.h"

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
};

class ParticleField {
 public:
  // Emits for systems that started playing since the last call, advances and retires.
  void update(Engine& engine, double dt);
  const std::vector<Particle>& particles() const { return particles_; }
  // Preset names the scene data may use.
  static const std::vector<std::string>& presets();

 private:
  std::vector<Particle> particles_;
  struct Seen {
    ObjectId id;
    int plays = 0;
    double emitCarry = 0;
  };
  std::vector<Seen> seen_;
};

}  // namespace pw
