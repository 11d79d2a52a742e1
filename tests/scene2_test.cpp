// Metal casting: the whole station played through the executable, and a chain that meets
// a missing object.
#include <gtest/gtest.h>

#include "fixture.h"
#include "station_script.h"

TEST(Scene2, PlaysFromArrivalToTheNextStation) {
  pwtest::playScript("scene2.txt", "Scene2");
}

namespace {

// The real station, driven in-process.
struct CastingTest : ::testing::Test {
  pwtest::Station station{"Scene2", 3};
  pw::Engine* e = station.engine.get();

  void run(double seconds) {
    for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) e->step(1.0 / 60);
  }
  // Grabs the container by its middle and pulls it onto the cooker.
  void dropContainer() {
    const pw::Vec3 p = e->find("container")->worldPosition();
    e->input().pointer = {p.x, p.y};
    e->input().pointerDown = true;
    run(1.0 / 60);
    e->input().pointer = {1, 0.5};
    run(2.0 / 60);
    e->input().pointerDown = false;
    run(1.0 / 60);
  }
};

TEST_F(CastingTest, AMissingSparkSystemStopsThePourWhereItIs) {
  run(1);
  e->find("metalpar")->destroy();
  run(1.0 / 60);
  dropContainer();
  run(8);
  // Tipped and waiting for ever: no pour, no melt, no next container.
  EXPECT_FLOAT_EQ(e->find("container")->localRotation.z, -24.28f);
  EXPECT_FLOAT_EQ(e->find("molt")->localScale.x, 0);
  EXPECT_FLOAT_EQ(e->find("metal")->localScale.x, 1);
  EXPECT_EQ(e->find("cookerfront")->sprite->sortingOrder, 65);
}

TEST_F(CastingTest, WithoutTheContainerTheStationJustWaits) {
  e->find("container")->destroy();
  run(3);
  EXPECT_FALSE(e->fatalError());
  EXPECT_EQ(e->find("Arrow")->sprite->tint.a, 0);  // never shown: nothing to drag
}

}  // namespace
