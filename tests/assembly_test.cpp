// The assembly stations: each played through the executable from arrival to the next
// station, and in-process the rules that a script cannot reach easily: buttons that are
// not due, parts strictly in order, one drilling per touch, the end after the last spot,
// the puzzle's order, and a revisit that starts over.
#include <gtest/gtest.h>

#include "drag/dg.h"
#include "fixture.h"
#include "frame/game_manager.h"
#include "station_script.h"
#include "stations/assembly_rules.h"
#include "stations/collision_script.h"
#include "stations/s6.h"
#include "stations/s7.h"
#include "stations/s8.h"

TEST(AssemblyStations, EachPlaysFromArrivalToTheNextStation) {
  for (const char* scene : {"Scene6", "Scene7", "Scene8", "Scene9"}) {
    SCOPED_TRACE(scene);
    std::string script = scene;
    script[0] = 's';  // scene6.txt for Scene6
    pwtest::playScript(script + ".txt", scene);
  }
}

namespace {

struct AssemblyTest : ::testing::Test {
  std::unique_ptr<pwtest::Station> station;
  pw::Engine* e = nullptr;

  void open(const std::string& scene) {
    station = std::make_unique<pwtest::Station>(scene, 3);
    e = station->engine.get();
  }
  void run(double seconds) { station->run(seconds); }
  pw::SceneObject& obj(const std::string& n) { return station->obj(n); }
  void pointer(pw::Vec2 p, bool down) {
    e->input().pointer = p;
    e->input().pointerDown = down;
    station->frame();
  }
  // Presses the object where it shows, moves the finger by (dx, dy) at once and holds it.
  void grabAndMove(const std::string& name, pw::Vec2 to) {
    pw::SceneObject& o = obj(name);
    const pw::Vec3 at = o.worldPosition();
    const pw::Vec2 touch{at.x + o.collider->center.x, at.y + o.collider->center.y};
    pointer(touch, true);
    pointer({to.x + touch.x - at.x, to.y + touch.y - at.y}, true);
    pointer({to.x + touch.x - at.x, to.y + touch.y - at.y}, true);
  }
  void letGo() { pointer(e->input().pointer, false); }
  void fit(const std::string& part, const std::string& target) {
    const pw::Vec3 t = obj(target).worldPosition();
    grabAndMove(part, {t.x, t.y});
    letGo();
  }
  // Plays the station up to the machine parked and draggable.
  void fitEveryPart(int parts) {
    static const char* kButtons[] = {"frontbtn", "backbtn", "handlebtn"};
    run(1.4);
    for (int i = 1; i <= parts; ++i) {
      station->tap(kButtons[i - 1]);
      run(1.2);
      fit("item" + std::to_string(i), "hint" + std::to_string(i));
    }
    station->tap("machinebtn");
    run(1.2);
  }
  CollisionScript& drill() { return *obj("drill").behaviour<CollisionScript>(); }
};

TEST_F(AssemblyTest, AButtonThatIsNotDueIgnoresPresses) {
  open("Scene7");
  run(1.4);
  EXPECT_EQ(obj("backbtn").sprite->tint.a, 0.5f);
  station->tap("backbtn");
  station->tap("machinebtn");
  run(1.2);
  EXPECT_NEAR(obj("item1").worldPosition().y, 4.46f, 1e-3) << "no part came down";
  EXPECT_NEAR(obj("machine").worldPosition().y, 4.6f, 1e-3);
  station->tap("frontbtn");
  run(1.2);
  station->tap("frontbtn");  // spent now
  EXPECT_EQ(station->plays("slidesound"), 1);
  EXPECT_EQ(obj("frontbtn").sprite->tint.a, 0.5f);
}

TEST_F(AssemblyTest, OnlyThePartInPlayDropsAndAMissedPartGoesBack) {
  open("Scene7");
  run(1.4);
  station->tap("frontbtn");
  run(1.2);
  // Another draggable object named like a later part: it follows the finger, never drops.
  pw::SceneObject& stray = obj("hint3");
  pw::SceneObject& later = e->create("item2");
  pw::Sprite picture;
  picture.collection = "scene7";
  picture.name = "shock";
  picture.sortingOrder = 100;
  later.sprite = picture;
  later.localPosition = {1.6f, -2.5f, 0};
  later.addBehaviour<dg>()->rules = &scene7Rules();
  fit("item2", "hint2");
  EXPECT_EQ(s7::name, "item1");
  EXPECT_EQ(obj("hint2").sprite->tint.a, 0);
  EXPECT_NEAR(later.localPosition.y, -2.5f, 1e-4) << "back to its rest place";
  EXPECT_EQ(stray.sprite->tint.a, 0);
  // The part in play, let go beside its target, goes back too; then it fits.
  grabAndMove("item1", {3, -2});
  letGo();
  EXPECT_NEAR(obj("item1").worldPosition().x, 0.0809f, 1e-3);
  EXPECT_EQ(obj("Arrow").sprite->tint.a, 1) << "the hint arrow shows again";
  fit("item1", "hint1");
  EXPECT_EQ(s7::name, "item2");
  EXPECT_EQ(obj("hint1").sprite->tint.a, 1);
}

TEST_F(AssemblyTest, OneTouchIsOneDrillingHoweverOftenItIsReported) {
  open("Scene7");
  fitEveryPart(3);
  const pw::Vec3 spot = obj("hint1").worldPosition();
  grabAndMove("machine", {spot.x, spot.y});
  // Reported again, and by a second spot, before the first one's removals are swept.
  drill().onContactStay("frame2", "hint1");
  drill().onContactStay("frame2", "hint2");
  run(0.5);
  letGo();
  EXPECT_EQ(station->plays("drillsound"), 1);
  EXPECT_FALSE(obj("hint1").collider) << "the drilled spot cannot be drilled again";
  EXPECT_TRUE(obj("hint2").collider);
  EXPECT_NEAR(obj("machine").worldPosition().x, -0.3480211f, 1e-4);
  EXPECT_EQ(obj("Arrow1").worldPosition().x, -7.14f);
  EXPECT_EQ(obj("Arrow2").sprite->tint.a, 0);
  run(2.2);
  EXPECT_EQ(drill().counter, 1);
  EXPECT_NEAR(obj("machine").worldPosition().y, -2.585302f, 1e-4) << "back at its place";
  EXPECT_TRUE(obj("machine").behaviour<dg>()) << "and draggable again";
  EXPECT_TRUE(obj("machine").collider);
}

// The count is of finished shakes, not of spots: a tagged collider of another name counts
// but leaves the machine where it is.
TEST_F(AssemblyTest, StationsEndAfterTheirLastDrilling) {
  struct Case {
    const char* scene;
    const char* tag;
    int spots;
  };
  for (const Case c : {Case{"Scene6", "frame1", 2}, Case{"Scene9", "frame4", 3}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene);
    fitEveryPart(c.spots);
    for (int i = 1; i <= c.spots; ++i) {
      const pw::Vec3 before = obj("machine").worldPosition();
      drill().onContactStay(c.tag, "bolt");
      EXPECT_EQ(obj("machine").worldPosition().x, before.x);
      run(i < c.spots ? 2.6 : 2.05);
      EXPECT_EQ(station->plays("tasksound"), i == c.spots ? 1 : 0);
    }
    EXPECT_EQ(drill().counter, c.spots);
    EXPECT_EQ(station->plays("endpar5"), 1);
    EXPECT_FALSE(obj("machine").behaviour<dg>());
    run(0.3);
    EXPECT_LT(obj("next").worldPosition().x, 6.5f) << "next drops in 0.3 s later";
    run(1);
    EXPECT_NEAR(obj("next").worldPosition().x, 3.21f, 1e-4);
    EXPECT_NEAR(obj("machinebtn").worldPosition().x, -7.14f, 1e-4);
    EXPECT_NEAR(obj("frontbtn").worldPosition().x, 7.05f, 1e-4);
    if (c.spots == 3) {
      EXPECT_NEAR(obj("handlebtn").worldPosition().x, -7.14f, 1e-4);
    }
  }
}

TEST_F(AssemblyTest, APuzzlePieceNotDueNeverSticksAndTheDueSlotShows) {
  open("Scene8");
  run(1.4);
  station->tap("frontbtn");
  run(1.2);
  fit("item1", "hint1");
  station->tap("backbtn");
  run(1.2);
  fit("item2", "hint2");
  EXPECT_FALSE(obj("d8").behaviour<dg>()) << "no piece can be touched before the panel is in";
  station->tap("handlebtn");
  run(3.7);
  // d3 on its own slot: it shows slot 8, the one due, and jumps back when let go.
  const pw::Vec3 rest = obj("d3").localPosition;
  const pw::Vec3 own = obj("g3").worldPosition();
  grabAndMove("d3", {own.x, own.y});
  EXPECT_EQ(obj("g8").sprite->tint.a, 0.5f);
  EXPECT_EQ(obj("g3").sprite->tint.a, 0);
  EXPECT_EQ(obj("d3").sprite->sortingOrder, 350);
  letGo();
  EXPECT_EQ(obj("g8").sprite->tint.a, 0);
  EXPECT_EQ(obj("d3").localPosition.x, rest.x);
  EXPECT_EQ(s8::minicounter, 8);
  // From 8 down to 1; the last placement marks the puzzle solved, then closes it once.
  for (int i = 8; i >= 1; --i) {
    const std::string n = std::to_string(i);
    const int before = station->plays("sound" + n);  // the fitted parts played a random one
    fit("d" + n, "g" + n);
    EXPECT_EQ(s8::minicounter, i - 1);
    EXPECT_EQ(obj("g" + n).sprite->tint.a, 1);
    EXPECT_EQ(station->plays("sound" + n), before + 1);
  }
  EXPECT_TRUE(GameManager::Instance().minigame);
  EXPECT_EQ(station->plays("greatjob"), 1);
  EXPECT_EQ(station->plays("fixpar9"), 8);
  run(2.3);
  EXPECT_NEAR(obj("item3").worldPosition().y, -2.11f, 1e-3) << "the back gear came down";
  EXPECT_TRUE(obj("item3").behaviour<dg>());
  EXPECT_GT(obj("minigame").worldPosition().x, 9);
}

TEST_F(AssemblyTest, ARevisitStartsOver) {
  open("Scene8");
  fitEveryPart(2);
  s8::minicounter = 0;
  GameManager::Instance().minigame = true;
  e->loadSceneNow("Scene8");
  EXPECT_EQ(s8::name, "");
  EXPECT_EQ(s8::hintname, "");
  EXPECT_EQ(s8::minicounter, 8);
  EXPECT_FALSE(GameManager::Instance().minigame);
  EXPECT_EQ(obj("Scene8").behaviour<s8>()->counter, 0);
  EXPECT_EQ(obj("Arrow3").sprite->tint.a, 0);
  EXPECT_TRUE(e->find("item1"));
  EXPECT_FALSE(e->find("item3"));
}

}  // namespace
