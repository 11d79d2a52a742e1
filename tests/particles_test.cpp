/*
 * Plays and stops the emitters of a small staged scene and checks what a ParticleField makes of
 * it: bursts, steady emission, seeding, hidden emitters and the cap. Playing an object's particles
 * puts nothing in the field by itself; the field takes the play up from the engine at its next
 * update, so the tests update before they look. The engine and the field advance separately, and
 * the frame helper keeps both on the same time step.
 */
#include "platform/scene/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The test framework builds a new fixture for each test, so neither the scene nor the field's
// random state carries over.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    stage.write("P.json", R"({"scene": "P", "objects": [
      {"name": "stars", "position": [1, 2, 0.5], "particles": {"preset": "star burst", "order": 150}},
      {"name": "sparks", "position": [-2, 0, 0], "particles": {"preset": "molten sparks"}},
      {"name": "odd", "particles": {"preset": "glitter rain"}},
      {"name": "awake", "active": false, "particles": {"preset": "confetti", "playOnAwake": true}}]})");
    stage.start("P");
  }
  // One frame as the front ends run it: the engine, then the particles.
  void frames(int n, pw::ParticleField& f) {
    for (int i = 0; i < n; ++i) {
      stage.engine->step(kFrame);
      f.update(*stage.engine, kFrame);
    }
  }
  // The field holds the particles of all emitters in one list, so they are told apart by the
  // emitter's id.
  std::size_t from(const pw::ParticleField& f, const std::string& emitter) {
    const pw::ObjectId id = stage.obj(emitter).id();
    return std::count_if(f.particles().begin(), f.particles().end(),
                         [&](const pw::Particle& p) { return p.emitter == id; });
  }

  pwtest::Stage stage;
  pw::ParticleField field{7};
};

TEST_F(Particles, BurstEmitsOncePerPlayFromTheEmitter) {
  frames(1, field);
  EXPECT_TRUE(field.particles().empty());
  stage.obj("stars").playParticles();
  // A single update right after the play catches the stars at birth, still within 0.11 of the
  // emitter at (1, 2). Their z of 0.5 and order of 150 come from the scene's object.
  field.update(*stage.engine, kFrame);
  ASSERT_EQ(from(field, "stars"), 14u);
  for (const pw::Particle& p : field.particles()) {
    EXPECT_LT(std::hypot(p.position.x - 1, p.position.y - 2), 0.11f);
    EXPECT_EQ(p.z, 0.5f);
    EXPECT_EQ(p.sprite, "star");
    EXPECT_EQ(p.sortingOrder, 150);
    EXPECT_EQ(p.color.a, 1);
  }
  // A third of a second, shorter than any star's life, so a count still at 14 means that none died
  // and none was added.
  frames(20, field);
  EXPECT_EQ(from(field, "stars"), 14u) << "a burst emits once, not while playing";

  // Two plays before one update both count: the 14 still alive and 2 * 14 new ones make 42.
  stage.obj("stars").playParticles();
  stage.obj("stars").playParticles();
  field.update(*stage.engine, kFrame);
  EXPECT_EQ(from(field, "stars"), 14u * 3);

  frames(120, field);  // every star has lived out its 1 to 1.6 s
  EXPECT_EQ(from(field, "stars"), 0u);
}

TEST_F(Particles, BurstParticlesFlyFallAndFade) {
  stage.obj("stars").playParticles();
  field.update(*stage.engine, kFrame);
  // A copy, since later updates change the field's own list. Comparing by index works only while
  // no star has died, which the size check below guards.
  const std::vector<pw::Particle> born = field.particles();
  frames(50, field);  // 0.83 s: all still alive
  ASSERT_EQ(field.particles().size(), born.size());
  float fallen = 0;
  int fading = 0;
  for (std::size_t i = 0; i < born.size(); ++i) {
    const pw::Particle& p = field.particles()[i];
    fading += p.color.a < 1;
    EXPECT_LT(p.size, born[i].size);  // stars shrink
    EXPECT_NE(p.position.x, born[i].position.x);
    fallen += born[i].velocity.y - p.velocity.y;
  }
  EXPECT_GT(fallen / born.size(), 1.0f) << "gravity pulls them down";
  EXPECT_GT(fading, 0) << "the shorter-lived ones fade out";
}

TEST_F(Particles, ContinuousEmissionRunsWhilePlayingAndEndsOnStop) {
  stage.obj("sparks").playParticles();
  // 1 + 45 * 0.3 is 14.5, so with a tolerance of 1 either 14 or 15 sparks pass.
  frames(18, field);  // 0.3 s at 45 a second, the first at once; none lives shorter than 0.4 s
  EXPECT_NEAR(double(from(field, "sparks")), 1 + 45 * 0.3, 1);
  frames(60, field);
  // The first 0.3 s gave at most 15, so more than that shows that emission went on.
  EXPECT_GT(from(field, "sparks"), 15u);

  stage.obj("sparks").stopParticles();
  const std::size_t live = from(field, "sparks");
  frames(1, field);
  // Not an equality, as some sparks may reach their end in this very frame.
  EXPECT_LE(from(field, "sparks"), live) << "nothing new after stop";
  EXPECT_GT(from(field, "sparks"), 0u) << "live sparks finish their flight";
  frames(60, field);
  EXPECT_EQ(from(field, "sparks"), 0u);

  stage.obj("sparks").playParticles();
  frames(1, field);
  EXPECT_GT(from(field, "sparks"), 0u) << "a second play emits again";
}

TEST_F(Particles, SameSeedSameParticles) {
  // All three fields watch the same engine, so one field's update must not use up a play before
  // the others have seen it.
  pw::ParticleField again{7}, other{8};
  stage.obj("stars").playParticles();
  stage.obj("sparks").playParticles();
  for (int i = 0; i < 30; ++i) {
    stage.engine->step(kFrame);
    for (auto* f : {&field, &again, &other}) f->update(*stage.engine, kFrame);
  }
  ASSERT_EQ(field.particles().size(), again.particles().size());
  bool differs = false;
  for (std::size_t i = 0; i < field.particles().size(); ++i) {
    const pw::Particle &a = field.particles()[i], &b = again.particles()[i];
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.rotation, b.rotation);
    // Another seed may leave another number of particles alive, hence the bound on the index.
    if (i < other.particles().size()) differs |= !(a.position == other.particles()[i].position);
  }
  EXPECT_TRUE(differs) << "another seed, another spray";
}

TEST_F(Particles, UnknownPresetSparklesAndHiddenEmittersStayQuiet) {
  stage.obj("odd").playParticles();
  frames(1, field);
  ASSERT_GT(from(field, "odd"), 0u);
  EXPECT_EQ(field.particles().front().sprite, "sparkle");
  EXPECT_EQ(from(field, "awake"), 0u) << "played on awake, but inactive";

  // Becoming active must not bring the missed burst back. The exact 40 below also shows that only
  // the new play counts; a kept one would make it 80.
  stage.obj("awake").setActive(true);
  frames(1, field);
  EXPECT_EQ(from(field, "awake"), 0u) << "its play was while hidden";
  stage.obj("awake").playParticles();
  frames(1, field);
  EXPECT_EQ(from(field, "awake"), 40u);
}

TEST_F(Particles, ParticlesGoWithTheirEmitterAndNeverPassTheCap) {
  // A confetti burst is 40 particles, so 60 emitters ask for 2400, and the cap must not be above
  // that for this test to reach it.
  for (int i = 0; i < 60; ++i) {
    pw::SceneObject& o = stage.engine->create("confetti" + std::to_string(i));
    o.particles = pw::ParticleSystem{.preset = "confetti"};
    o.playParticles();
  }
  frames(1, field);
  EXPECT_EQ(field.particles().size(), pw::ParticleField::kMaxParticles);
  // A second round meets a field that is already full.
  for (int i = 0; i < 60; ++i) stage.obj("confetti" + std::to_string(i)).playParticles();
  frames(1, field);
  EXPECT_EQ(field.particles().size(), pw::ParticleField::kMaxParticles);

  // Unlike a stop, which lets live particles finish, destroying the emitter takes them away by the
  // next update.
  for (int i = 0; i < 60; ++i) stage.obj("confetti" + std::to_string(i)).destroy();
  frames(1, field);
  EXPECT_TRUE(field.particles().empty());
}

}  // namespace
