// The station frame: the hint arrow, the completion flourish and the fix effect.
#include "frame/step_scene.h"

#include <gtest/gtest.h>

#include "effects/bob_effects.h"
#include "fixture.h"

namespace {

// The using-declarations make fixEffect and flourish public, so the tests can call them from
// outside. The scene text names this class as a behaviour, so it must be registered before the
// stage starts.
class TestStation final : public StepScene {
  PW_BEHAVIOUR(TestStation, StepScene)
 public:
  std::string nextScene() const override { return "Scene3"; }
  using StepScene::fixEffect;
  using StepScene::flourish;
};

// Builds the scene as JSON text by appending objects to one string. The arrow starts with tint
// alpha 0, so a test that reads alpha 1 proves that downArrow showed it.
std::string sceneText() {
  std::string objects = R"({"name": "Main Camera", "position": [0, 0, -10], "camera": {}},
    {"name": "Arrow", "position": [2, 2], "sprite": {"collection": "none", "tint": [1, 1, 1, 0]}},
    {"name": "Station", "behaviours": ["TestStation"]},
    {"name": "next", "position": [7, -2.7]},
    {"name": "btnsound", "audio": {"clip": "click"}},
    {"name": "slidesound", "audio": {"clip": "whoosh"}})";
  // sound0 and sound9 exist although no draw may pick them: the fix effect test reads their play
  // counts and expects 0.
  for (int i = 0; i <= 9; ++i)
    objects += R"(, {"name": "sound)" + std::to_string(i) + R"(", "audio": {"clip": "fix1"}})";
  for (const char* p : {"endpar1", "starpar1", "fixpar1"})
    objects += R"(, {"name": ")" + std::string(p) + R"(", "particles": {"preset": "confetti"}})";
  return "{\"objects\": [" + objects + "]}";
}

struct StationStage {
  pwtest::Stage stage;
  pw::Engine* e = nullptr;
  // The order matters: the class is registered and the file written before start, and one frame is
  // run so that the tests begin on a scene that has already stepped.
  StationStage() {
    stage.registry.add<TestStation>();
    stage.write("Test.json", sceneText());
    e = &stage.start();
    stage.run(1.0 / 60);
  }
  TestStation& station() const { return *stage.obj("Station").behaviour<TestStation>(); }
  pw::SceneObject& arrow() const { return stage.obj("Arrow"); }
};

// Runs twice, once from an earlier downArrow bob and once from a LeftArrowEffect. Either one, left
// alive, would keep writing the position and pull the arrow off its new place.
TEST(HintArrow, MovesABobbingArrowAndBobsOnlyAtTheNewPlace) {
  for (bool horizontalFirst : {false, true}) {
    StationStage s;
    if (horizontalFirst)
      s.arrow().addBehaviour<LeftArrowEffect>();
    else
      s.station().downArrow(2, 2);
    s.stage.run(0.3);
    s.station().downArrow(-1, 1);
    EXPECT_EQ(s.arrow().sprite->tint.a, 1);
    EXPECT_EQ(s.arrow().behaviour<LeftArrowEffect>(), nullptr);
    int bobs = 0;
    // A removed behaviour can still stand in the list, so only those not marked as removed are
    // counted.
    for (auto& b : s.arrow().behaviours()) bobs += !b->removed();
    EXPECT_EQ(bobs, 1) << "one fresh vertical bob";
    // The bob hangs below the given place: for y = 1 it runs between 1 and 0.8. One second of
    // frames is enough to come within 0.001 of the bottom.
    float lowest = 1;
    for (int i = 0; i < 60; ++i) {
      s.stage.run(1.0 / 60);
      const pw::Vec3 p = s.arrow().worldPosition();
      ASSERT_NEAR(p.x, -1, 1e-5) << "never back at the old place";
      ASSERT_GE(p.y, 0.8f - 1e-5);
      ASSERT_LE(p.y, 1 + 1e-5);
      lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(lowest, 0.8f, 1e-3);
  }
}

TEST(HintArrow, AHiddenArrowKeepsBobbingAndDownArrowShowsIt) {
  StationStage s;
  s.station().downArrow(0, 0);
  s.arrow().setTint(pw::white(0));
  s.stage.run(0.25);
  EXPECT_LT(s.arrow().worldPosition().y, -0.05f);
  s.station().downArrow(0, 0);
  EXPECT_EQ(s.arrow().sprite->tint.a, 1);
}

TEST(Flourish, RepeatedFlourishesLeaveNextInPlaceAndReplayEverything) {
  StationStage s;
  const StepScene::Flourish f{
      .x = 1.954155f, .y = 1.148917f, .sound = "slidesound", .particles = {"endpar1", "starpar1"}};
  // From round 2 on, next already stands at its target, so a move that added an offset each time
  // would overshoot here. The play counts equal the round number because each flourish starts each
  // sound and particle object once.
  for (int round = 1; round <= 3; ++round) {
    s.station().flourish(f);
    s.stage.run(1);
    const pw::Vec3 p = s.stage.obj("next").worldPosition();
    EXPECT_NEAR(p.x, 1.954155f, 1e-4);
    EXPECT_NEAR(p.y, 1.148917f, 1e-4);
    EXPECT_EQ(s.stage.obj("slidesound").audio->playCount, round);
    EXPECT_EQ(s.stage.obj("endpar1").particles->playCount, round);
    EXPECT_EQ(s.stage.obj("starpar1").particles->playCount, round);
  }
}

TEST(Flourish, DelayHoldsNextBack) {
  StationStage s;
  s.station().flourish(
      {.x = 3.21f, .y = -0.4f, .delay = 0.3f, .sound = "slidesound", .particles = {}});
  // 0.25 s is still inside the 0.3 s delay, so next keeps its scene position of x = 7. The second
  // run reaches 1.15 s, which leaves 0.85 s for the move.
  s.stage.run(0.25);
  EXPECT_NEAR(s.stage.obj("next").worldPosition().x, 7, 1e-5);
  s.stage.run(0.9);
  EXPECT_NEAR(s.stage.obj("next").worldPosition().x, 3.21f, 1e-4);
}

TEST(FixEffect, DrawsEverySoundFromOneToEightAndNoOther) {
  StationStage s;
  // The sound is drawn at random, so the test relies on numbers: with eight even choices, the
  // chance that one given sound is missed 400 times is (7/8)^400, about 6e-24. No frame runs
  // between calls, so the counts must rise within the call itself.
  for (int i = 0; i < 400; ++i) s.station().fixEffect({"fixpar1"});
  for (int i = 1; i <= 8; ++i)
    EXPECT_GT(s.stage.obj("sound" + std::to_string(i)).audio->playCount, 0) << i;
  EXPECT_EQ(s.stage.obj("sound0").audio->playCount, 0);
  EXPECT_EQ(s.stage.obj("sound9").audio->playCount, 0);
  EXPECT_EQ(s.stage.obj("fixpar1").particles->playCount, 400);
}

}  // namespace
