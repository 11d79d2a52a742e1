// The looping attention effects and the scrolling backgrounds, on a tiny scene.
#include <gtest/gtest.h>

#include <functional>

#include "effects/blink_effect.h"
#include "effects/bob_effects.h"
#include "effects/pulse_effects.h"
#include "effects/scroll_effects.h"
#include "effects/turn_effects.h"
#include "effects/wobble_effects.h"
#include "fixture.h"
#include "platform/motion/ease.h"

namespace {

// Checks looping effects by attaching one behaviour at a time to an object in a small hand-written
// scene, stepping the engine in sixtieth-second frames and comparing scale, position, rotation,
// tint or material offset with worked-out values. EffectStage supplies a fresh engine for each
// case, so nothing carries over from one table row to the next. Within a case the frames add up,
// so a sample is only right after the steps before it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {}},
  {"name": "box", "position": [1, 2, 0.5], "sprite": {"collection": "none", "tint": [1, 0, 0, 1]}},
  {"name": "sky", "material": {"name": "sky", "offset": [0.3, 0.7]}},
  {"name": "collision", "particles": {"preset": "sparkle burst"}},
  {"name": "partical1", "particles": {"preset": "sparkle burst"}},
  {"name": "holder", "scale": [2, 2], "rotation": 90, "children": [{"name": "drifter"}]}
]})";

// The stage must be declared before the reference, because the constructor fills e from the engine
// that stage owns. The scene is written first, under the name that start() loads by default.
struct EffectStage {
  pwtest::Stage stage;
  pw::Engine& e;
  EffectStage() : e(init(stage)) {}
  static pw::Engine& init(pwtest::Stage& s) {
    s.write("Test.json", kScene);
    return s.start();
  }
  pw::SceneObject& box() const { return stage.obj("box"); }
  // Steps the engine directly, without the stage's game loop. Zero frames leaves everything as
  // attaching set it, which the samples at frame 0 rely on.
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(1.0 / 60);
  }
};

void expectNear(const pw::Vec3& got, const pw::Vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 2e-3) << what;
  EXPECT_NEAR(got.y, want.y, 2e-3) << what;
  EXPECT_NEAR(got.z, want.z, 2e-3) << what;
}

struct WobbleCase {
  const char* name;
  std::function<void(pw::SceneObject&)> attach;
  // The x and y scale at the end of the first leg; the swing then exchanges them and brings them
  // back.
  float a, b;
  int firstLegFrames;
  pw::Ease ease;
};

TEST(Wobble, FirstLegThenTheSwingReplacesIt) {
  const WobbleCase cases[] = {
      {"jellyeffect", [](pw::SceneObject& o) { o.addBehaviour<jellyeffect>(); }, 0.9f, 1, 18,
       pw::Ease::easeOutElastic},
      {"tyreeffect", [](pw::SceneObject& o) { o.addBehaviour<tyreeffect>(); }, 0.7f, 0.9f, 18,
       pw::Ease::easeOutElastic},
      {"scale2", [](pw::SceneObject& o) { o.addBehaviour<scale2>(); }, 0.85f, 1, 48,
       pw::Ease::spring},
  };
  for (const WobbleCase& c : cases) {
    EffectStage s;
    s.box().localScale = {0.5f, 0.5f, 1};  // a button whose tweens were stopped midway
    c.attach(s.box());
    s.frames(1);
    // One frame into the leg the progress is 1/18, or 1/48 for the slowest row. For the first row
    // x must be 0.5 + 0.4 * f, which an effect starting from a fixed scale would miss.
    const float f = pw::applyEase(c.ease, 1.0f / c.firstLegFrames);
    EXPECT_NEAR(s.box().localScale.x, 0.5f + (c.a - 0.5f) * f, 1e-3)
        << c.name << ": the first leg starts where the scale is";
    // One frame is already spent, so this lands exactly on the end of the leg.
    s.frames(c.firstLegFrames - 1);
    expectNear(s.box().localScale, {c.a, c.b, 1}, std::string(c.name) + " first leg");
    EXPECT_EQ(s.e.tweens().runningCount(s.box().id()), 1) << c.name << ": replaced, not added";
    // Each way of the swing takes 48 frames, 0.8 s: the first row goes from (0.9, 1) to (1, 0.9),
    // then back.
    s.frames(48);
    expectNear(s.box().localScale, {c.b, c.a, 1}, std::string(c.name) + " swing out");
    s.frames(48);
    expectNear(s.box().localScale, {c.a, c.b, 1}, std::string(c.name) + " swing back");
    EXPECT_EQ(s.e.tweens().runningCount(s.box().id()), 1) << c.name;

    s.e.tweens().stopAll(s.box().id());
    const pw::Vec3 still = s.box().localScale;
    // Longer than one 48-frame swing, so a tween that started itself again would show.
    s.frames(60);
    expectNear(s.box().localScale, still, std::string(c.name) + " stays still once stopped");
  }
}

struct SingleCase {
  const char* name;
  std::function<void(pw::SceneObject&)> attach;
  // Chooses what is compared: position in world space, scale and rotation as local values.
  enum { position, scale, rotation } what;
  // Frames count from the attach, not from the previous sample, and must ascend.
  std::vector<std::pair<int, pw::Vec3>> samples;  // after so many frames
};

TEST(SingleTweenEffects, TargetAndSpeedOfEachEffect) {
  using S = SingleCase;
  // Values are worked out from the box at (1, 2, 0.5). The position rows reach z 0 at the turn and
  // regain 0.5 at the end. LoopRotate turns 45 degrees a second, so after 24.5 s it has made three
  // whole turns and 22.5 degrees more, hence -22.5.
  const SingleCase cases[] = {
      {"ScaleBtnEffect",
       [](pw::SceneObject& o) { o.addBehaviour<ScaleBtnEffect>(); },
       S::scale,
       {{30, {1.1f, 1.1f, 1}}, {60, {1, 1, 1}}}},
      {"ArrowEffect",
       [](pw::SceneObject& o) { o.addBehaviour<ArrowEffect>(); },
       S::scale,
       {{6, {0.99f, 1, 1}}, {12, {0.98f, 1, 1}}, {24, {1, 1, 1}}}},
      {"DownArrowEffect",
       [](pw::SceneObject& o) { o.addBehaviour<DownArrowEffect>(); },
       S::position,
       {{30, {1, 1.8f, 0}}, {60, {1, 2, 0.5f}}}},
      {"LeftArrowEffect",
       [](pw::SceneObject& o) { o.addBehaviour<LeftArrowEffect>(); },
       S::position,
       {{30, {1.2f, 2, 0}}, {60, {1, 2, 0.5f}}}},
      {"arrowneweffect",
       [](pw::SceneObject& o) { o.addBehaviour<arrowneweffect>(); },
       S::position,
       {{30, {0.8f, 1.8f, 0}}, {60, {1, 2, 0.5f}}}},
      {"ButtonEffect",
       [](pw::SceneObject& o) { o.addBehaviour<ButtonEffect>(); },
       S::rotation,
       {{0, {0, 0, 5}}, {6, {0, 0, 0.5f}}}},
      {"LoopRotate",
       [](pw::SceneObject& o) { o.addBehaviour<LoopRotate>(); },
       S::rotation,
       {{0, {0, 0, 0}}, {60, {0, 0, -45}}, {24 * 60 + 30, {0, 0, -22.5f}}}},
      {"Rotation",
       [](pw::SceneObject& o) { o.addBehaviour<Rotation>(); },
       S::rotation,
       {{0, {0, 0, 5}}, {60, {0, 0, -15}}}},
  };
  for (const SingleCase& c : cases) {
    EffectStage s;
    c.attach(s.box());
    int done = 0;
    for (auto& [frame, want] : c.samples) {
      s.frames(frame - done);
      done = frame;
      const pw::Vec3 got = c.what == S::position ? s.box().worldPosition()
                           : c.what == S::scale  ? s.box().localScale
                                                 : s.box().localRotation;
      expectNear(got, want, std::string(c.name) + " at frame " + std::to_string(frame));
    }
  }
}

TEST(BlinkEffect, HidesAndShowsInWhiteForUpToASecondEach) {
  EffectStage s;
  s.box().addBehaviour<BlinkEffect>();
  EXPECT_EQ(s.box().sprite->tint.r, 1);
  // Green tells white from the scene's red, since red is 1 in both.
  EXPECT_EQ(s.box().sprite->tint.g, 1) << "the red tint is lost";
  EXPECT_EQ(s.box().sprite->tint.a, 0) << "hidden at once";
  float alpha = 0;
  int held = 0, longest = 0, changes = 0;
  // Twenty seconds. Waits of a full second each would give only about twenty changes, so the count
  // below also needs shorter ones.
  for (int i = 0; i < 20 * 60; ++i) {
    s.frames(1);
    const float now = s.box().sprite->tint.a;
    ASSERT_TRUE(now == 0 || now == 1);
    if (now != alpha) {
      ++changes;
      longest = std::max(longest, held);
      held = 0;
      alpha = now;
    }
    ++held;
  }
  // Sixty frames make the second; one more allows for a wait ending between two frames.
  EXPECT_LE(longest, 61) << "no wait is longer than a second";
  EXPECT_GT(changes, 20) << "it keeps blinking";
}

TEST(bgScrollling, OffsetWrapsWithGameTimeAndComesBackWhenDisabled) {
  EffectStage s;
  auto* scroll = s.stage.obj("sky").addBehaviour<bgScrollling>();
  scroll->speed = 0.5f;
  // No frame has run yet, so attaching alone must start one particle system and set the order of
  // the other.
  EXPECT_TRUE(s.stage.obj("collision").particles->playing);
  EXPECT_EQ(s.stage.obj("partical1").particles->sortingOrder, 50);
  s.e.log().take();
  s.frames(30);
  // Half a second at speed 0.5 gives 0.25; the scene's own 0.3 is not added.
  EXPECT_NEAR(s.e.materialOffsetOf("sky").x, 0.25f, 1e-5);
  EXPECT_EQ(s.e.materialOffsetOf("sky").y, 0) << "the stored y offset is not used";
  EXPECT_EQ(s.e.log().take().back().text, "X1 :0.25");
  // With the 30 before, 120 frames make 2 s, and 2 * 0.5 = 1 wraps to 0.
  s.frames(90);
  EXPECT_NEAR(s.e.clock().gameTime, 2, 1e-9);
  EXPECT_EQ(s.e.materialOffsetOf("sky").x, 0) << "wrapped, never 1";
  // The scene's offset must be back at once, as no frame is stepped before the checks.
  scroll->setEnabled(false);
  EXPECT_NEAR(s.e.materialOffsetOf("sky").x, 0.3f, 1e-6);
  EXPECT_NEAR(s.e.materialOffsetOf("sky").y, 0.7f, 1e-6);
}

TEST(ScrollScript, DriftsAlongItsOwnAxesInWorldUnits) {
  struct Case {
    pw::Vec2 direction;
    pw::Vec3 moved;  // world, after one second
  };
  // The drifter's parent is turned a quarter and doubled in size: its own x axis is world y.
  for (const Case& c :
       {Case{{-1, 0}, {0, -3, 0}}, Case{{1, 0}, {0, 3, 0}}, Case{{0, 0}, {0, 0, 0}}}) {
    EffectStage s;
    pw::SceneObject& drifter = s.stage.obj("drifter");
    auto* d = drifter.addBehaviour<ScrollScript>();
    d->direction = c.direction;
    const pw::Vec3 from = drifter.worldPosition();
    s.frames(60);
    // The distance is 3 and not 6: the parent's doubled scale must not stretch the drift, while
    // its rotation does turn it.
    expectNear(drifter.worldPosition() - from, c.moved,
               "direction " + std::to_string(c.direction.x));
  }
}

}  // namespace
