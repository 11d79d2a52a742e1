// The exit dialog as every scene includes it: the back key, the no and yes buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "frame/game_manager.h"

namespace {

// Drives the kit's exit dialog through the back key and the pointer, and follows its x between 10,
// where it is parked, and 0, where it is shown. DialogStage copies the shipped dialog file into a
// scratch scene with a panel to press behind it, so the real layout is what gets tested. Tests
// open the dialog with a key frame, let the motion run, then press a button and watch both the
// position and the flag in GameManager.
struct DialogStage {
  pwtest::Stage stage;
  pw::Engine* e = nullptr;
  DialogStage() {
    std::ifstream kit(std::string(PW_SOURCE_DIR) + "/scenes/kit/exit_dialog.json");
    std::stringstream text;
    text << kit.rdbuf();
    stage.write("kit/exit_dialog.json", text.str());
    stage.write("Test.json", R"({"include": ["kit/exit_dialog.json"], "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "camera": {}},
      {"name": "panel", "position": [0, 0, -2], "collider": {"size": [14, 6, 0.2]}}]})");
    e = &stage.start();
  }
  pw::SceneObject& dialog() const { return stage.obj("ExitDialog"); }
  float x() const { return dialog().worldPosition().x; }
  // The key is released after the step, so holding it means passing true on consecutive calls.
  void frame(bool back) {
    e->input().backHeld = back;
    e->step(1.0 / 60);
    e->input().backHeld = false;
  }
  // The position is read once, so press and release hit the same point even if the button is
  // moving. Each needs its own step to be seen as a separate event.
  void tap(const std::string& button) {
    const pw::Vec3 p = stage.obj(button).worldPosition();
    e->input().pointer = {p.x, p.y};
    e->input().pointerDown = true;
    e->step(1.0 / 60);
    e->input().pointerDown = false;
    e->step(1.0 / 60);
  }
};

TEST(ExitDialog, ATapAndAHeldKeyBringItInAlikeWithinAThirdOfASecond) {
  DialogStage tapped, held;
  std::vector<float> tapPath, heldPath;
  for (int i = 0; i <= 18; ++i) {  // the key's frame, then 0.3 s
    tapped.frame(i == 0);
    held.frame(true);
    tapPath.push_back(tapped.x());
    heldPath.push_back(held.x());
  }
  EXPECT_EQ(tapPath, heldPath) << "the repeated request is dropped while the motion runs";
  // Shows that the dialog is moving by then, so the equal paths are not just two dialogs at rest.
  EXPECT_GT(tapPath[8], 0.5f);
  const pw::Vec3 p = tapped.dialog().worldPosition();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_TRUE(GameManager::Instance().b_ExitDialogEnable);
}

TEST(ExitDialog, NoMidMotionSendsItBackFromWhereItIs) {
  DialogStage s;
  s.frame(true);
  // On its way in, as soon as the no button shows: nothing outside the picture is pressed.
  while (s.stage.obj("BtnNo").worldPosition().x > 5.3f) s.frame(false);
  const float midway = s.x();
  ASSERT_GT(midway, 1);
  ASSERT_LT(midway, 9);
  s.tap("BtnNo");
  int frames = 0;  // the button answers after its scale-back
  // Stops on the frame the flag clears, so the position read next is where the way back begins;
  // the limit keeps a missed tap from looping forever.
  for (; GameManager::Instance().b_ExitDialogEnable && frames < 10; ++frames) s.frame(false);
  ASSERT_LT(frames, 10);
  float last = s.x();
  EXPECT_GT(last, 0.1f) << "no jump to either end";
  EXPECT_LT(last, midway + 1);
  for (int i = 0; i < 18; ++i) {
    s.frame(false);
    EXPECT_GE(s.x(), last) << "straight back out";
    last = s.x();
  }
  EXPECT_NEAR(s.x(), 10, 1e-5);
}

TEST(ExitDialog, TheHeldKeyWinsOverNoOnTheNextFrame) {
  DialogStage s;
  for (int i = 0; i < 30; ++i) s.frame(true);
  // Calls the handler directly instead of tapping, so the flag clears between two frames and the
  // very next one has the key held.
  s.e->call(s.dialog().id(), "BtnNo");
  EXPECT_FALSE(GameManager::Instance().b_ExitDialogEnable);
  s.frame(true);
  EXPECT_TRUE(GameManager::Instance().b_ExitDialogEnable);
  for (int i = 0; i < 30; ++i) s.frame(true);
  EXPECT_NEAR(s.x(), 0, 1e-5);
}

TEST(ExitDialog, ItsButtonsTakePressesOverAnythingInTheSceneAndYesQuits) {
  DialogStage s;
  for (int i = 0; i < 20; ++i) s.frame(i == 0);
  s.tap("BtnYes");
  for (int i = 0; i < 5; ++i) s.frame(false);
  EXPECT_TRUE(s.e->device().quitRequested());
}

// While the question shows, a press anywhere in the picture outside its buttons, edges
// included, reaches nothing behind it; parked, the blocker leaves the picture clear.
TEST(ExitDialog, WhileItShowsNothingBehindItTakesAPress) {
  DialogStage s;
  pw::SceneObject& panel = s.stage.obj("panel");
  // The panel's collider reaches 7 to each side and 3 up and down, so every point tried here lies
  // over it.
  EXPECT_EQ(s.e->pick({5.2f, 2.9f}), &panel) << "parked, the picture's edge is the scene's";
  for (int i = 0; i < 20; ++i) s.frame(i == 0);
  for (const pw::Vec2 p : {pw::Vec2{5.2f, 2.9f}, {-5.2f, -2.9f}, {4.9f, 0}, {0, 2.9f}}) {
    const pw::SceneObject* hit = s.e->pick(p);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "exitBlocker") << p.x << ", " << p.y;
  }
  s.tap("BtnNo");
  for (int i = 0; i < 30; ++i) s.frame(false);
  EXPECT_EQ(s.e->pick({5.2f, 2.9f}), &panel) << "parked again";
}

}  // namespace
