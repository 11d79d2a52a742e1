/*
 * Simulates short-lived particles on the CPU from a fixed table of presets. An update first ages,
 * moves and retires the live particles, then walks the world's objects and emits new ones, so a
 * new particle keeps its birth position until the next update. Between updates a Seen record for
 * each emitter holds the play count already handled and the fraction of a particle still owed.
 * Records of emitters not met during the walk are dropped at its end.
 */
#include "particles.h"

#include <algorithm>
#include <cmath>

#include "engine.h"
#include "game_log.h"

namespace pw {

namespace {

struct Range {
  float lo, hi;
};

// How a preset looks and moves. Angles in degrees, 90 is straight up.
struct Preset {
  const char* name;
  int burst;   // particles at each play; 0 for a continuous preset
  float rate;  // particles per second while playing
  const char* sprite;
  std::vector<Color> colours;
  float startAlpha;
  float spawnRadius;
  float angle, spread;  // direction and the half-width of its cone
  Range speed, life, size;
  float grow;  // end size / start size
  float spin;  // up to this many degrees a second, either way
  float gravity, drag, fadeIn;
};

// Built on the first call and constant afterwards, so references to its entries stay valid between
// frames. The first entry doubles as the fallback for unknown names, and the initialisers are
// positional, so a new field in Preset must be added to every entry in the same place.
const std::vector<Preset>& presetTable() {
  static const std::vector<Preset> kTable{
      {"sparkle burst",
       24,
       0,
       "sparkle",
       {{1, 0.85f, 0.2f}, {1, 1, 0.9f}, {1, 0.95f, 0.5f}, {1, 0.6f, 0.85f}},
       1,
       0.1f,
       90,
       180,
       {1.5f, 3.5f},
       {0.8f, 1.3f},
       {0.15f, 0.3f},
       0.3f,
       200,
       1.5f,
       1.5f,
       0},
      {"star burst",
       14,
       0,
       "star",
       {{1, 0.85f, 0.1f}, {1, 0.55f, 0.15f}, {1, 0.4f, 0.7f}, {0.3f, 0.8f, 1}, {0.4f, 0.9f, 0.3f}},
       1,
       0.1f,
       90,
       180,
       {2, 4},
       {1, 1.6f},
       {0.25f, 0.4f},
       0.6f,
       270,
       3,
       1,
       0},
      {"confetti",
       40,
       0,
       "confetti",
       {{0.95f, 0.25f, 0.3f},
        {1, 0.6f, 0.1f},
        {1, 0.9f, 0.2f},
        {0.35f, 0.85f, 0.35f},
        {0.25f, 0.55f, 1},
        {0.65f, 0.35f, 0.95f}},
       1,
       0.15f,
       90,
       50,
       {3.5f, 6.5f},
       {1.4f, 2},
       {0.12f, 0.2f},
       1,
       600,
       5,
       1.6f,
       0},
      {"molten sparks",
       0,
       45,
       "spark",
       {{1, 0.55f, 0.1f}, {1, 0.85f, 0.2f}, {1, 0.95f, 0.6f}, {1, 0.35f, 0.05f}},
       1,
       0.15f,
       90,
       80,
       {1, 2.8f},
       {0.4f, 0.9f},
       {0.06f, 0.13f},
       0.4f,
       90,
       6,
       0.5f,
       0},
      {"cold mist",
       0,
       12,
       "mist",
       {{1, 1, 1}, {0.8f, 0.92f, 1}, {0.7f, 0.85f, 1}},
       0.55f,
       0.5f,
       90,
       40,
       {0.2f, 0.6f},
       {1.4f, 2.2f},
       {0.35f, 0.55f},
       2,
       30,
       -0.2f,
       0.6f,
       0.2f},
      {"drill dust",
       0,
       35,
       "dust",
       {{0.6f, 0.58f, 0.55f}, {0.6f, 0.45f, 0.3f}, {0.75f, 0.62f, 0.45f}, {0.45f, 0.43f, 0.42f}},
       1,
       0.1f,
       90,
       100,
       {0.8f, 2.2f},
       {0.4f, 0.8f},
       {0.05f, 0.1f},
       0.6f,
       180,
       4,
       1,
       0},
  };
  return kTable;
}

// Matches the name exactly, case included. It always returns a table entry, so callers need no
// check for a missing preset.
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

// Derived from the table once, so the list of names cannot drift from the presets that exist.
const std::vector<std::string>& ParticleField::presets() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const Preset& p : presetTable()) names.push_back(p.name);
    return names;
  }();
  return kNames;
}

// Finds or creates the record for an emitter. A new record starts at zero plays, so an object
// first met with a playCount of 1 counts as one new play. The reference holds only until the next
// call, which may grow the vector.
ParticleField::Seen& ParticleField::seen(ObjectId id) {
  for (Seen& s : seen_)
    if (s.id == id) return s;
  return seen_.emplace_back(Seen{id});
}

void ParticleField::advance(Engine& engine, float dt) {
  // The predicate both moves a particle and decides whether it goes; erase_if applies it once to
  // each.
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    // Particles vanish with their emitter, even in mid-life. Leaving here also keeps t below 1
    // further down.
    if (p.age >= p.life || !engine.get(p.emitter)) return true;
    p.velocity.y -= p.gravity * dt;
    // The floor at zero stops a strong drag over a long step from reversing the motion. Drag 1.5
    // over 0.1 s keeps 0.85 of the velocity.
    const float keep = std::max(0.0f, 1 - p.drag * dt);
    p.velocity.x *= keep;
    p.velocity.y *= keep;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    p.rotation += p.spin * dt;
    const float t = p.age / p.life;
    p.size = p.startSize + (p.endSize - p.startSize) * t;
    float alpha = p.startAlpha;
    // With a fadeIn of 0.2 and a startAlpha of 0.55, t = 0.1 gives an alpha of 0.275.
    if (p.fadeIn > 0 && t < p.fadeIn) alpha *= t / p.fadeIn;
    if (t > 0.6f) alpha *= (1 - t) / 0.4f;  // fade out over the last part of the life
    p.color.a = alpha;
    return false;
  });
}

void ParticleField::update(Engine& engine, double dtIn) {
  const float dt = static_cast<float>(std::clamp(dtIn, 0.0, kMaxStep));
  advance(engine, dt);
  for (Seen& s : seen_) s.visited = false;

  for (ObjectId id : engine.world().order()) {
    const SceneObject* o = engine.get(id);
    if (!o || o->pendingDestroy() || !o->particles) continue;
    const ParticleSystem& system = *o->particles;
    Seen& s = seen(id);
    s.visited = true;
    const int newPlays = system.playCount - s.plays;
    // Recorded before the hidden check, so plays made while the emitter is hidden are used up and
    // do not burst out when it reappears.
    s.plays = system.playCount;
    if (!o->activeInHierarchy()) continue;  // a hidden emitter emits nothing

    const Preset& p = presetNamed(system.preset);
    int count = 0;
    if (p.burst > 0) {
      count = p.burst * std::min(newPlays, kMaxBurstsPerFrame);
    } else if (system.playing) {
      if (newPlays > 0) s.emitCarry = 1;  // the first particle shows at once
      // The carry makes the average rate independent of the frame rate. At 45 a second and dt =
      // 1/60 it grows by 0.75: from 0.75 it reaches 1.5, emits one and keeps 0.5.
      s.emitCarry += p.rate * dt;
      count = static_cast<int>(s.emitCarry);
      s.emitCarry -= count;
    }
    if (count <= 0) continue;

    const Vec3 at = o->worldPosition();
    // At the cap the remaining particles of this emission are dropped, not postponed.
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
      Particle q;
      q.emitter = id;
      // The square root spreads the points evenly over the disc; a plain random radius would crowd
      // them at the centre.
      const float r = p.spawnRadius * std::sqrt(random_.range(0, 1));
      const float around = random_.range(0, 360) * kDegToRad;
      q.position = {at.x + r * std::cos(around), at.y + r * std::sin(around)};
      q.z = at.z;
      // A spread of 180 covers the full circle, while 50 around 90 gives headings from 40 to 140
      // degrees.
      const float heading = (p.angle + random_.range(-p.spread, p.spread)) * kDegToRad;
      const float speed = random_.range(p.speed.lo, p.speed.hi);
      q.velocity = {speed * std::cos(heading), speed * std::sin(heading)};
      q.life = random_.range(p.life.lo, p.life.hi);
      q.startSize = q.size = random_.range(p.size.lo, p.size.hi);
      q.endSize = q.startSize * p.grow;
      q.rotation = random_.range(0, 360);
      q.spin = random_.range(-p.spin, p.spin);
      q.color = p.colours[random_.rangeInt(0, static_cast<int>(p.colours.size()))];
      q.startAlpha = p.startAlpha;
      // A fading particle must start transparent, because advance will not set its alpha until the
      // next update.
      q.color.a = p.fadeIn > 0 ? 0 : p.startAlpha;
      q.fadeIn = p.fadeIn;
      q.gravity = p.gravity;
      q.drag = p.drag;
      q.sprite = p.sprite;
      q.sortingOrder = system.sortingOrder;
      particles_.push_back(std::move(q));
    }
  }
  // Hidden emitters were marked visited and keep their play count; objects that are gone or have
  // lost their particle system are forgotten.
  std::erase_if(seen_, [](const Seen& s) { return !s.visited; });
}

}  // namespace pw
