/*
 * Simulates particles frame by frame from a fixed table of presets. Each update first ages, moves
 * and retires the live particles, then walks the world's emitters and adds new ones, so a fresh
 * particle stands still until the next call. Between calls seen_ remembers, per emitter, the play
 * count already answered and the fraction of a particle still owed.
 */
#include "platform/scene/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/services/game_log.h"

namespace pw {

namespace {

struct Range {
  float lo, hi;
};

// How a preset looks and moves. Angles in degrees, 90 is straight up.
struct Preset {
  const char* name = "";
  int burst = 0;                     // particles at each play; 0 for a continuous preset
  float rate = 0;                    // particles per second while playing
  std::vector<const char*> sprites;  // one drawn at random per particle
  // Needs at least one entry, as does sprites: spawning picks from both without testing for empty.
  std::vector<Color> colours;
  float startAlpha = 1;
  float spawnRadius = 0;
  float angle = 90, spread = 180;  // direction and the half-width of its cone
  Range speed{1, 1}, life{1, 1}, size{0.1f, 0.1f};
  float grow = 1;  // end size / start size
  float spin = 0;  // up to this many degrees a second, either way
  float gravity = 0, drag = 0, fadeIn = 0;
};

// Built on the first call and never changed, so references to its presets stay valid. The first
// entry doubles as the fallback for unknown names, so its place matters.
const std::vector<Preset>& presetTable() {
  static const std::vector<Preset> kTable{
      {.name = "sparkle burst",
       .burst = 24,
       .sprites = {"sparkle"},
       .colours = {{1, 0.8f, 0.1f}, {1, 0.95f, 0.55f}, {1, 0.55f, 0.2f}, {1, 0.5f, 0.8f}},
       .spawnRadius = 0.1f,
       .spread = 180,
       .speed = {1.5f, 3.5f},
       .life = {0.8f, 1.3f},
       .size = {0.22f, 0.4f},
       .grow = 0.5f,
       .spin = 200,
       .gravity = 1.5f,
       .drag = 1.5f},
      {.name = "star burst",
       .burst = 14,
       .sprites = {"star"},
       .colours = {{1, 0.85f, 0.1f},
                   {1, 0.55f, 0.15f},
                   {1, 0.4f, 0.7f},
                   {0.3f, 0.8f, 1},
                   {0.4f, 0.9f, 0.3f}},
       .spawnRadius = 0.1f,
       .spread = 180,
       .speed = {2, 4},
       .life = {1, 1.6f},
       .size = {0.25f, 0.4f},
       .grow = 0.6f,
       .spin = 270,
       .gravity = 3,
       .drag = 1},
      {.name = "confetti",
       .burst = 40,
       .sprites = {"confetti", "confetti_round", "confetti_curl"},
       .colours = {{0.95f, 0.25f, 0.3f},
                   {1, 0.6f, 0.1f},
                   {1, 0.9f, 0.2f},
                   {0.35f, 0.85f, 0.35f},
                   {0.25f, 0.55f, 1},
                   {0.65f, 0.35f, 0.95f}},
       .spawnRadius = 0.15f,
       .spread = 50,
       .speed = {3.5f, 6.5f},
       .life = {1.4f, 2},
       .size = {0.12f, 0.2f},
       .spin = 600,
       .gravity = 5,
       .drag = 1.6f},
      {.name = "molten sparks",
       .rate = 45,
       .sprites = {"spark"},
       .colours = {{1, 0.55f, 0.1f}, {1, 0.85f, 0.2f}, {1, 0.95f, 0.6f}, {1, 0.35f, 0.05f}},
       .spawnRadius = 0.15f,
       .spread = 80,
       .speed = {1, 2.8f},
       .life = {0.4f, 0.9f},
       .size = {0.12f, 0.24f},
       .grow = 0.5f,
       .spin = 90,
       .gravity = 6,
       .drag = 0.5f},
      {.name = "cold mist",
       .rate = 12,
       .sprites = {"mist"},
       .colours = {{1, 1, 1}, {0.8f, 0.92f, 1}, {0.7f, 0.85f, 1}},
       .startAlpha = 0.7f,
       .spawnRadius = 0.5f,
       .spread = 40,
       .speed = {0.2f, 0.6f},
       .life = {1.4f, 2.2f},
       .size = {0.35f, 0.55f},
       .grow = 2,
       .spin = 30,
       .gravity = -0.2f,  // it drifts up
       .drag = 0.6f,
       .fadeIn = 0.2f},
      {.name = "drill dust",
       .rate = 35,
       .sprites = {"dust"},
       .colours = {{0.6f, 0.58f, 0.55f},
                   {0.6f, 0.45f, 0.3f},
                   {0.75f, 0.62f, 0.45f},
                   {0.45f, 0.43f, 0.42f}},
       .spawnRadius = 0.1f,
       .spread = 100,
       .speed = {0.8f, 2.2f},
       .life = {0.4f, 0.8f},
       .size = {0.09f, 0.17f},
       .grow = 0.6f,
       .spin = 180,
       .gravity = 4,
       .drag = 1},
  };
  return kTable;
}

const Preset& presetNamed(const std::string& name) {
  const auto& table = presetTable();
  for (const Preset& p : table)
    if (name == p.name) return p;
  warnOnce("unknown particle preset \"" + name + "\"; it sparkles instead");
  return table.front();
}

constexpr int kMaxBurstsPerFrame = 4;  // plays beyond these in one frame add nothing visible
constexpr double kMaxStep = 0.1;       // a stalled frame must not dump a second of particles

}  // namespace

const std::vector<std::string>& ParticleField::presets() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const Preset& p : presetTable()) names.push_back(p.name);
    return names;
  }();
  return kNames;
}

// A new entry starts at 0 plays, so plays made before the first sighting count as new. Adding an
// entry may move the others: don't keep the reference across another call.
ParticleField::Seen& ParticleField::seen(ObjectId id) {
  for (Seen& s : seen_)
    if (s.id == id) return s;
  return seen_.emplace_back(Seen{id});
}

void ParticleField::advance(Engine& engine, float dt) {
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    // Leaving here first keeps t below 1 further down, and a life of 0 never reaches the division.
    if (p.age >= p.life || !engine.get(p.emitter)) return true;
    p.velocity.y -= p.gravity * dt;
    // Without the floor at 0, a large drag times dt would reverse the velocity. With drag 1.6 and
    // dt 0.1, 0.84 of the speed is kept.
    const float keep = std::max(0.0f, 1 - p.drag * dt);
    p.velocity.x *= keep;
    p.velocity.y *= keep;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    p.rotation += p.spin * dt;
    const float t = p.age / p.life;
    p.size = p.startSize + (p.endSize - p.startSize) * t;
    float alpha = p.startAlpha;
    if (p.fadeIn > 0 && t < p.fadeIn) alpha *= t / p.fadeIn;
    // The factor is 1 at t = 0.6, so the fade starts without a jump; at t = 0.8 it is 0.5.
    if (t > 0.6f) alpha *= (1 - t) / 0.4f;  // fade out over the last part of the life
    p.color.a = alpha;
    return false;
  });
}

void ParticleField::update(Engine& engine, double dtIn) {
  // After a stall of 0.5 s only 0.1 s is simulated: at a rate of 45 that adds 4.5 particles to the
  // carry, not 22.5. A negative step counts as 0.
  const float dt = static_cast<float>(std::clamp(dtIn, 0.0, kMaxStep));
  advance(engine, dt);
  for (Seen& s : seen_) s.visited = false;

  for (const SceneObject* o : engine.world().emitters()) {
    // Skipped before it is marked visited, so its entry in seen_ is dropped at the end of this
    // update.
    if (o->pendingDestroy()) continue;
    const ObjectId id = o->id();
    const ParticleSystem& system = *o->particles;
    Seen& s = seen(id);
    s.visited = true;
    // A count that has fallen gives a negative number, which counts as no new play.
    const int newPlays = system.playCount - s.plays;
    // Stored before the activity test, so plays made while the emitter is hidden are used up and
    // don't burst when it is shown again.
    s.plays = system.playCount;
    if (!o->activeInHierarchy()) continue;  // a hidden emitter emits nothing

    const Preset& p = presetNamed(system.preset);
    int count = 0;
    if (p.burst > 0) {
      // Three plays of a 24-particle burst give 72; six are held to four and give 96.
      count = p.burst * std::min(newPlays, kMaxBurstsPerFrame);
    } else if (system.playing) {
      // At a rate of 12 and a dt of 0.1, a new play makes the carry 1 + 1.2 = 2.2: two particles
      // now, 0.2 kept for later frames.
      if (newPlays > 0) s.emitCarry = 1;  // the first particle shows at once
      s.emitCarry += p.rate * dt;
      count = static_cast<int>(s.emitCarry);
      s.emitCarry -= count;
    }
    if (count <= 0) continue;

    // Read only at spawning: live particles move in world space and don't follow their emitter.
    const Vec3 at = o->worldPosition();
    // Particles that don't fit under the cap are lost, not postponed, as the carry and play count
    // have already been settled.
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
      Particle q;
      q.emitter = id;
      // The square root spreads the starting points evenly over the disc; a plain draw would crowd
      // the centre. A draw of 0.25 lands at half the radius.
      const float r = p.spawnRadius * std::sqrt(random_.range(0, 1));
      const float around = random_.range(0, 360) * kDegToRad;
      q.position = {at.x + r * std::cos(around), at.y + r * std::sin(around)};
      q.z = at.z;
      // An angle of 90 with a spread of 50 gives headings from 40 to 140 degrees; a spread of 180
      // covers the full circle.
      const float heading = (p.angle + random_.range(-p.spread, p.spread)) * kDegToRad;
      const float speed = random_.range(p.speed.lo, p.speed.hi);
      q.velocity = {speed * std::cos(heading), speed * std::sin(heading)};
      q.life = random_.range(p.life.lo, p.life.hi);
      q.startSize = q.size = random_.range(p.size.lo, p.size.hi);
      q.endSize = q.startSize * p.grow;
      q.rotation = random_.range(0, 360);
      q.spin = random_.range(-p.spin, p.spin);
      // Passing the size as upper bound relies on rangeInt leaving that bound out.
      q.color = p.colours[random_.rangeInt(0, static_cast<int>(p.colours.size()))];
      q.startAlpha = p.startAlpha;
      // advance sets alpha only from the next update on, so a preset that fades in must start at 0
      // or it would flash for a frame.
      q.color.a = p.fadeIn > 0 ? 0 : p.startAlpha;
      q.fadeIn = p.fadeIn;
      q.gravity = p.gravity;
      q.drag = p.drag;
      // A single sprite uses up no random draw, so giving such a preset a second one shifts every
      // later draw for the same seed.
      q.sprite = p.sprites.size() == 1
                     ? p.sprites.front()
                     : p.sprites[random_.rangeInt(0, static_cast<int>(p.sprites.size()))];
      q.sortingOrder = system.sortingOrder;
      particles_.push_back(std::move(q));
    }
  }
  // Forgets emitters not met in this walk, so seen_ doesn't grow with objects long gone.
  std::erase_if(seen_, [](const Seen& s) { return !s.visited; });
}

}  // namespace pw
