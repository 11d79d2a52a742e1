// Tyres, paint, stickers and the finale in-process: what the scripts cannot reach easily,
// the wipe cut short by leaving, paging cut short, numbers out of range, and every way out
// of the last scenes leaving no bicycle behind.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/touch_button.h"

namespace {

struct CustomTest : ::testing::Test {
  std::unique_ptr<pwtest::Station> station = std::make_unique<pwtest::Station>("Scene10", 3);
  pw::Engine* e = station->engine.get();

  // A fresh process's tyre scene.
  void restart() {
    station = std::make_unique<pwtest::Station>("Scene10", 3);
    e = station->engine.get();
  }

  pw::SceneObject& obj(const std::string& n) { return station->obj(n); }
  void call(const std::string& member, std::optional<int> arg = std::nullopt) {
    e->call(obj(e->sceneName()).id(), member, arg);
  }
  // Leaves by the scene's own next button and waits for the scene after the loading screen.
  void leaveFor(const std::string& scene) {
    station->tap("next");
    for (int i = 0; i < 600 && e->sceneName() != scene; ++i) station->frame();
    ASSERT_EQ(e->sceneName(), scene);
  }
  // Plays from the tyre scene to the given one, choosing the first of everything, and waits
  // there until the buttons have landed.
  void arriveIn(const std::string& scene) {
    const std::vector<std::pair<std::string, std::string>> choices{
        {"Scene10", "t1"}, {"Scene11", "c1"}, {"Scene12", "sticker1"}};
    for (const auto& [at, choice] : choices) {
      station->run(2.5);
      if (e->sceneName() == scene) return;
      station->tap(choice);
      station->run(1.2);
      leaveFor(at == "Scene10" ? "Scene11" : at == "Scene11" ? "Scene12" : "Scene13");
    }
    station->run(2.5);
  }
  int cycles() const {
    int n = 0;
    for (pw::ObjectId id : e->world().order())
      if (const pw::SceneObject* o = e->get(id); o && o->name() == "cycle" && !o->pendingDestroy())
        ++n;
    return n;
  }
};

TEST_F(CustomTest, ANumberOutOfRangeRunsTheChoiceButKeepsThePicture) {
  struct Case {
    const char* scene;
    const char* member;
    const char* object;
  };
  for (const Case c : {Case{"Scene10", "tyre", "sample"}, Case{"Scene11", "paint", "samplepaint"},
                       Case{"Scene12", "sticker", "stickersample"}}) {
    SCOPED_TRACE(c.scene);
    arriveIn(c.scene);
    const std::string before = obj(c.object).sprite->name;
    const int sounds = station->plays("slidesound");
    const pw::Vec3 at = obj(c.object).localPosition;
    call(c.member, 0);
    call(c.member, 11);
    station->run(1);
    EXPECT_EQ(obj(c.object).sprite->name, before);
    EXPECT_EQ(obj(c.object).localPosition.x, at.x);
    EXPECT_EQ(station->plays("slidesound"), sounds + 2);
    EXPECT_NEAR(obj("next").worldPosition().x, 1.954155f, 1e-4);
    if (std::string(c.scene) != "Scene11") {
      EXPECT_EQ(obj(c.object).sprite->tint.a, 1);
    }
    restart();
  }
}

TEST_F(CustomTest, TheWipeFreezesTheButtonsAndTheyWobbleOnAfter) {
  arriveIn("Scene11");
  call("paint", 2);
  EXPECT_EQ(obj("c2").localScale.z, -1);
  station->run(0.5);
  EXPECT_EQ(obj("c2").localScale.x, 1) << "still while the wipe runs";
  station->run(0.5);
  const float after = obj("c2").localScale.x;
  station->run(0.2);
  EXPECT_NE(obj("c2").localScale.x, after) << "the wobble goes on";
  EXPECT_EQ(obj("samplepaint2").sprite->name, "paint_0007_blue");
}

TEST_F(CustomTest, LeavingDuringAWipeCarriesTheOldColour) {
  arriveIn("Scene11");
  station->tap("c1");
  station->run(1.2);
  station->tap("c3");
  leaveFor("Scene12");
  EXPECT_EQ(obj("samplepaint2").sprite->name, "paint_0006_purple");
  EXPECT_EQ(obj("samplepaint2").parent()->name(), "cycle");
  EXPECT_FALSE(e->find("samplepaint")) << "the upper layer stayed behind";
}

TEST_F(CustomTest, StickersSitAtTheirOwnSpots) {
  arriveIn("Scene12");
  station->tap("sticker1");  // hangs the sticker into the bicycle
  const std::vector<std::pair<int, pw::Vec2>> table{
      {1, {-0.005995f, -0.064f}},   {4, {0.007875f, -0.137991f}}, {5, {0.012495f, -0.087122f}},
      {6, {0.003245f, -0.100995f}}, {7, {0.003245f, -0.114869f}}, {10, {-0.005995f, -0.064f}}};
  for (const auto& [n, at] : table) {
    call("sticker", n);
    EXPECT_EQ(obj("stickersample").sprite->name, "b" + std::to_string(n));
    EXPECT_FLOAT_EQ(obj("stickersample").localPosition.x, at.x) << n;
    EXPECT_FLOAT_EQ(obj("stickersample").localPosition.y, at.y) << n;
  }
}

// "up" is live again while the strip turns back: pressed then, it turns forward from
// wherever the strip is; the next turn back still ends exactly home.
TEST_F(CustomTest, PagingCutShortStillEndsHome) {
  arriveIn("Scene12");
  call("up");
  station->run(0.6);
  call("down");
  station->run(0.2);
  const float y = obj("alfaselect").worldPosition().y;
  call("up");
  station->run(0.6);
  EXPECT_NEAR(obj("alfaselect").worldPosition().y, y - 5.94f, 1e-4);
  EXPECT_FALSE(obj("up").behaviour<TouchButton>()->enabled());
  call("down");
  station->run(0.6);
  const pw::Vec3 home = obj("alfaselect").localPosition;
  EXPECT_EQ(home.x, 0);
  EXPECT_EQ(home.y, 0);
  EXPECT_EQ(home.z, 0);
  EXPECT_TRUE(obj("up").behaviour<TouchButton>()->enabled());
  EXPECT_FALSE(obj("down").behaviour<TouchButton>()->enabled());
}

TEST_F(CustomTest, EveryWayOutOfTheLastScenesLeavesNoBicycle) {
  struct Case {
    const char* scene;
    const char* member;
    const char* opens;
  };
  for (const Case c : {Case{"Scene13", "home", "Scene1"}, Case{"Scene13", "retry", "Scene2"},
                       Case{"Scene13", "go", "Scene1"}, Case{"Scene11", "go", "Scene1"},
                       Case{"Scene12", "go", "Scene1"}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.member);
    arriveIn(c.scene);
    EXPECT_EQ(cycles(), 1);
    call(c.member);
    for (int i = 0; i < 600 && e->sceneName() != c.opens; ++i) station->frame();
    ASSERT_EQ(e->sceneName(), c.opens);
    EXPECT_EQ(cycles(), 0);
    restart();
  }
}

}  // namespace
