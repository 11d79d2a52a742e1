// Taking the parts out: the whole station played through the executable; the class-wide
// count on a revisit; a missing target.
#include <gtest/gtest.h>

#include "fixture.h"
#include "station_script.h"
#include "stations/s5.h"

TEST(Scene5, PlaysFromArrivalToTheNextStation) {
  pwtest::playScript("scene5.txt", "Scene5");
}

namespace {

struct PartsTest : ::testing::Test {
  pwtest::Station station{"Scene5", 3};
  pw::Engine* e = station.engine.get();
  PartsTest() { e->log().setKeep(true); }

  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) e->step(1.0 / 60);
  }
  void pointer(pw::Vec3 p, bool down) {
    e->input().pointer = {p.x, p.y};
    e->input().pointerDown = down;
    run(1.0 / 60);
  }
  // Taps the form, waits for the part to jump out, and pulls it to the rack's middle.
  void placeOnePart(pw::Vec3 to = {1.7f, -0.7f, 0}) {
    run(1.5);
    pointer(e->find("obj")->worldPosition(), true);
    pointer(e->find("obj")->worldPosition(), false);
    run(1.2);
    pointer(e->find("item")->worldPosition(), true);
    pointer(to, true);
    pointer(to, true);
    pointer(to, false);
  }
  std::vector<std::string> logLines() {
    std::vector<std::string> out;
    for (auto& l : e->log().take()) out.push_back(l.text);
    return out;
  }
};

TEST_F(PartsTest, ARevisitCountsFromZeroAgain) {
  s5::counter = 3;  // as a finished visit leaves it
  e->loadSceneNow("Scene5");
  EXPECT_EQ(s5::counter, 0);
  placeOnePart();
  EXPECT_EQ(logLines(), (std::vector<std::string>{"counter1"}));
  EXPECT_EQ(e->find("itemhint1")->sprite->tint.a, 1);
}

// The rack's slots lie wholly inside the drop window: a part let go anywhere over one of
// them counts, beside the rack it flies back.
TEST_F(PartsTest, APartDroppedAnywhereOverASlotCounts) {
  const pw::SpriteInfo* slot = e->sprites().sprite("scene5", "slot");
  ASSERT_NE(slot, nullptr);
  const float hw = slot->size.x / 2 * 0.98f, hh = slot->size.y / 2 * 0.98f;
  for (const char* name : {"slot1", "slot2", "slot3", "itemhint1", "itemhint3"}) {
    const pw::Vec3 c = station.obj(name).worldPosition();
    for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {-hw, -hh}, {-hw, hh}, {hw, -hh}, {hw, hh}}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(dx) + ", " + std::to_string(dy));
      e->loadSceneNow("Scene5");
      placeOnePart({c.x + dx, c.y + dy, 0});
      EXPECT_EQ(s5::counter, 1);
    }
  }
  const pw::Vec3 right = station.obj("slot3").worldPosition();
  e->loadSceneNow("Scene5");
  placeOnePart({right.x + 0.5f, right.y, 0});
  EXPECT_EQ(s5::counter, 0);
}

TEST_F(PartsTest, WithoutItsTargetThePartNeverDrops) {
  e->loadSceneNow("Scene5");
  e->find("itemhint2")->setName("elsewhere");
  placeOnePart();
  EXPECT_EQ(s5::counter, 0);
  EXPECT_TRUE(logLines().empty());
  pw::SceneObject* item = e->find("item");
  EXPECT_EQ(item->parent()->name(), "Scene5");
  EXPECT_NEAR(item->localPosition.y, 0.3795f, 1e-3);  // back where it became draggable
}

}  // namespace
