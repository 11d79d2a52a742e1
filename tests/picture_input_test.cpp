// Presses outside the camera's picture reach nothing, whatever waits there.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

TEST(PictureInput, OnlyTheCamerasPictureTakesPresses) {
  pwtest::Stage stage;
  stage.write("Test.json", R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "camera": {}},
    {"name": "edge", "position": [6, 0], "collider": {"size": [2.4, 8, 0.2]}}]})");
  pw::Engine& e = stage.start();
  struct Case {
    pw::Vec2 point;
    bool hits;
  };
  // The picture is 6 high and 16:9 wide: x within 5.33, y within 3.
  const Case centred[] = {{{5.0f, 0}, true},
                          {{5.3f, 2.9f}, true},
                          {{5.4f, 0}, false},
                          {{6.0f, 0}, false},
                          {{5.0f, 3.2f}, false}};
  for (const Case& c : centred) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    EXPECT_EQ(e.pick(c.point) != nullptr, c.hits);
  }
  stage.obj("Main Camera").localPosition.x = 2;  // the picture follows the camera
  EXPECT_NE(e.pick({7.0f, 0}), nullptr);
}

TEST(PictureInput, APressOnTheWaitingExitDialogsYesDoesNotQuit) {
  pwtest::Station station("Scene2");
  station.run(1);
  const pw::Vec3 yes = station.obj("BtnYes").worldPosition();
  ASSERT_GT(yes.x, 6);  // waiting off-screen
  station.engine->input().pointer = {yes.x, yes.y};
  station.engine->input().pointerDown = true;
  station.frame();
  station.engine->input().pointerDown = false;
  station.run(0.5);
  EXPECT_FALSE(station.engine->device().quitRequested());
}

}  // namespace
