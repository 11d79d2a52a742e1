// The tween service's rules: start values after the delay, the same-kind conflict rule,
// completion at the end of every leg, pause and resume, speed, and lifetime.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/motion/ease.h"
#include "recorder.h"

namespace {

using pw::Ease;
using pw::Loop;
using pw::TweenRequest;

// Drives the engine's tweens through simulated time and checks where an object has got to and how
// often its completion callback fired. Each fixture test starts a stage, creates one box and
// attaches a recorder, then hands requests to the tween service and advances the stage in steps.
// Midway checks allow a small tolerance for frame timing, while end checks first run slightly past
// the duration. The ease test needs no stage and calls the curve functions directly.
struct TweenTest : ::testing::Test {
  pwtest::Stage stage;
  pw::Engine* e = nullptr;
  pw::SceneObject* box = nullptr;
  pwtest::Recorder* rec = nullptr;
  void SetUp() override {
    e = &stage.start("");
    box = &e->create("box");
    rec = box->addBehaviour<pwtest::Recorder>();
  }
  // Returns a request that is not yet started, so a test can still add a delay or loop. Linear
  // ease keeps distance proportional to time, which the midway checks rely on.
  TweenRequest moveX(float x, float time) {
    return TweenRequest::move(box->id())
        .x(x)
        .time(time)
        .ease(Ease::linear)
        .then(pw::call<&pwtest::Recorder::done>(), box->id());
  }
};

TEST(Ease, CurvesMeetTheirEndsAndKnownPoints) {
  // The range must leave out punch, which returns to 0 at t = 1 and would fail the second check.
  for (int i = 0; i < pw::kEaseCount - 1; ++i) {
    auto curve = static_cast<Ease>(i);
    EXPECT_NEAR(pw::applyEase(curve, 0), 0, 1e-4) << pw::easeName(curve);
    EXPECT_NEAR(pw::applyEase(curve, 1), 1, 1e-4) << pw::easeName(curve);
  }
  struct Point {
    Ease e;
    float t, f;
  };
  // The bounce pair mirror each other: 1 - 0.765625 = 0.234375 at the midpoint.
  for (Point p : {Point{Ease::linear, 0.3f, 0.3f}, Point{Ease::easeOutBounce, 0.5f, 0.765625f},
                  Point{Ease::easeInQuad, 0.5f, 0.25f}, Point{Ease::easeInOutCubic, 0.25f, 0.0625f},
                  Point{Ease::easeOutSine, 0.5f, 0.7071068f}, Point{Ease::punch, 0, 0},
                  Point{Ease::punch, 1, 0}, Point{Ease::easeInBounce, 0.5f, 0.234375f}})
    EXPECT_NEAR(pw::applyEase(p.e, p.t), p.f, 1e-4) << pw::easeName(p.e) << " at " << p.t;
  EXPECT_EQ(pw::easeByName("EASEOUTBOUNCE"), Ease::easeOutBounce);
  EXPECT_EQ(static_cast<int>(*pw::easeByName("punch")), 32);
  EXPECT_FALSE(pw::easeByName("wobbly"));
}

TEST_F(TweenTest, MovesAtTheEaseAndCompletesOnce) {
  e->tweens().start(moveX(2, 1));
  stage.run(0.5);
  EXPECT_NEAR(box->localPosition.x, 1, 0.02);
  EXPECT_EQ(e->tweens().runningCount(box->id()), 1);
  stage.run(0.6);
  EXPECT_FLOAT_EQ(box->localPosition.x, 2);
  EXPECT_EQ(rec->count("done"), 1);
  EXPECT_EQ(e->tweens().runningCount(box->id()), 0);
}

TEST_F(TweenTest, StartValuesAreTakenAfterTheDelay) {
  e->tweens().start(moveX(3, 1).delay(0.5f));
  stage.run(0.25);
  EXPECT_EQ(e->tweens().runningCount(box->id()), 0) << "a tween in its delay is not running";
  // Moved during the delay, so the tween must run from 1 to 3 and be at 2 halfway. A start value
  // taken at the request would give 1.5.
  box->localPosition.x = 1;
  stage.run(0.75);  // half of the motion after the delay
  EXPECT_NEAR(box->localPosition.x, 2, 0.05);
}

TEST_F(TweenTest, IdenticalRequestIsDroppedAndADifferentOneReplaces) {
  e->tweens().start(moveX(2, 1));
  stage.run(0.5);
  e->tweens().start(moveX(2, 1));  // the same again: the running one goes on
  // Had the repeat restarted the motion from 1, x would be only about 1.55 here and done would not
  // have fired.
  stage.run(0.55);
  EXPECT_FLOAT_EQ(box->localPosition.x, 2);
  EXPECT_EQ(rec->count("done"), 1);

  e->tweens().start(moveX(4, 1));
  stage.run(0.5);
  e->tweens().start(moveX(0, 1));  // differs: replaces, the first never completes
  stage.run(1.1);
  EXPECT_FLOAT_EQ(box->localPosition.x, 0);
  // One from the first move and one from the move to 0; the replaced move to 4 adds none.
  EXPECT_EQ(rec->count("done"), 2);
  // Different kinds live side by side.
  e->tweens().start(moveX(1, 1));
  e->tweens().start(TweenRequest::scale(box->id()).x(2).time(1));
  stage.run(0.1);
  EXPECT_EQ(e->tweens().runningCount(box->id()), 2);
}

TEST_F(TweenTest, LoopingTweensCompleteEveryLeg) {
  e->tweens().start(moveX(1, 0.5f).loop(Loop::pingPong));
  stage.run(0.5);
  EXPECT_NEAR(box->localPosition.x, 1, 1e-4);
  stage.run(0.5);
  EXPECT_NEAR(box->localPosition.x, 0, 1e-4) << "ping-pong comes back";
  // Total time is now 2.05, past the leg ends at 0.5, 1, 1.5 and 2, hence four completions.
  stage.run(1.05);
  EXPECT_EQ(rec->count("done"), 4);

  // The ping-pong on box is still running, so a second object with its own recorder keeps the
  // counts apart.
  pw::SceneObject& other = e->create("other");
  auto* rec2 = other.addBehaviour<pwtest::Recorder>();
  e->tweens().start(TweenRequest::move(other.id())
                        .x(1)
                        .time(0.5f)
                        .ease(Ease::linear)
                        .loop(Loop::loop)
                        .then(pw::call<&pwtest::Recorder::done>(), other.id()));
  // One full leg of 0.5 plus half of the next: one completion, and x at 0.5.
  stage.run(0.75);
  EXPECT_NEAR(other.localPosition.x, 0.5, 0.04) << "loop jumps back to the start";
  EXPECT_EQ(rec2->count("done"), 1);
}

TEST_F(TweenTest, PauseResumeAndStopActOnAllTweensOfTheObject) {
  e->tweens().start(moveX(2, 1));
  e->tweens().start(TweenRequest::scale(box->id()).x(3).time(1).ease(Ease::linear));
  stage.run(0.5);
  e->tweens().pauseAll(box->id());
  // Read after pausing, so the exact comparisons below fail if even one more frame is applied.
  const float x = box->localPosition.x, sx = box->localScale.x;
  stage.run(1);
  EXPECT_EQ(box->localPosition.x, x);
  EXPECT_EQ(box->localScale.x, sx);
  e->tweens().resumeAll(box->id());
  // Half a second was played before the pause, so this reaches 1.05 only if the paused second is
  // not counted.
  stage.run(0.55);
  EXPECT_FLOAT_EQ(box->localPosition.x, 2);
  EXPECT_FLOAT_EQ(box->localScale.x, 3);

  e->tweens().start(moveX(5, 1));
  stage.run(0.2);
  e->tweens().stopAll(box->id());
  stage.run(1);
  // From 2 towards 5 at 3 units a second, x is near 2.6 when stopped. The count stays at the
  // earlier move's 1, since stopping does not complete a tween.
  EXPECT_LT(box->localPosition.x, 3);
  EXPECT_EQ(rec->count("done"), 1);
}

TEST_F(TweenTest, SpeedSetsTheTimeFromTheDistance) {
  // The duration is the size of the turn over the speed: 90 / 45 = 2 seconds, even though the
  // angle is negative.
  e->tweens().start(TweenRequest::rotate(box->id())
                        .z(-90)
                        .atSpeed(45)
                        .ease(Ease::linear)
                        .then(pw::call<&pwtest::Recorder::done>(), box->id()));
  stage.run(1);
  EXPECT_NEAR(box->localRotation.z, -45, 0.5);
  stage.run(1.05);
  EXPECT_FLOAT_EQ(box->localRotation.z, -90);
  EXPECT_EQ(rec->count("done"), 1);
}

TEST_F(TweenTest, WorldMovesUnderAParentAndSingleAxesKeepTheOthers) {
  pw::SceneObject& parent = e->create("parent");
  parent.localPosition = {1, 1, 0};
  parent.localScale = {2, 2, 1};
  box->setParent(&parent, false);
  box->localPosition = {0, 0.5f, 0};
  // The target is a world position: local x ends at (3 - 1) / 2 = 1, and world y stays 1 + 2 * 0.5
  // = 2.
  e->tweens().start(TweenRequest::move(box->id()).x(3).time(0.5f));
  stage.run(0.6);
  EXPECT_NEAR(box->worldPosition().x, 3, 1e-4);
  EXPECT_NEAR(box->worldPosition().y, 2, 1e-4) << "y untouched";
  EXPECT_NEAR(box->localPosition.x, 1, 1e-4);
}

TEST_F(TweenTest, TweensEndWithTheirObject) {
  e->tweens().start(moveX(2, 1));
  stage.run(0.2);
  // About 0.8 seconds of the tween remain, so an empty service afterwards is due to the object
  // going, not to completion.
  box->destroy();
  stage.run(0.1);
  EXPECT_EQ(e->find("box"), nullptr);
  EXPECT_EQ(e->tweens().size(), 0u);
}

TEST_F(TweenTest, ShakeEndsAtItsStartAngles) {
  box->localRotation = {0, 0, 10};
  e->tweens().start(TweenRequest::shake(box->id()).z(20).time(0.5f));
  stage.run(0.25);
  // The shake swings around the starting angle, so z may be anywhere from -10 to 30 at this
  // moment.
  EXPECT_LE(std::abs(box->localRotation.z - 10), 20.0f);
  stage.run(0.3);
  EXPECT_FLOAT_EQ(box->localRotation.z, 10);
}

}  // namespace
