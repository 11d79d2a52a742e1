// The button's states: press and release calls, sliding off and back, numbered buttons,
// presses refused behind another collider, and the press wait.
#include "frame/touch_button.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "recorder.h"

namespace {

// A stage with one Recorder that all the buttons report to, so the order of entries in rec->calls
// is the order of the calls. "btn" keeps the default press scale, "flat" sets it to 1, "numbered"
// carries an ObjectNumber, and "behind" lies at z = 1 under the larger collider of "panel" at z =
// 0.
struct ButtonTest : ::testing::Test {
  pwtest::Stage stage;
  pw::Engine* e = nullptr;
  pwtest::Recorder* rec = nullptr;

  void SetUp() override {
    stage.registry.add<pwtest::Recorder>();
    stage.write("Buttons.json", R"({"objects": [
      {"name": "target", "behaviours": ["Recorder"]},
      {"name": "btn", "position": [0, 0], "collider": {"size": [1, 1]}, "audio": {},
       "behaviours": [{"class": "TouchButton", "fields": {"TouchDown": "down", "TouchUp": "up",
         "targetObject": "target", "buttonDownSound": "click", "buttonUpSound": "whoosh"}}]},
      {"name": "flat", "position": [0, 2], "collider": {"size": [1, 1]},
       "behaviours": [{"class": "TouchButton", "fields": {"TouchDown": "down", "TouchUp": "up",
         "targetObject": "target", "targetScale": 1}}]},
      {"name": "numbered", "position": [3, 0], "collider": {"size": [1, 1]},
       "behaviours": [{"class": "TouchButton", "fields": {"TouchDown": "done", "TouchUp": "number",
         "ObjectNumber": 2, "targetObject": "target"}}]},
      {"name": "behind", "position": [-3, 0, 1], "collider": {"size": [1, 1]},
       "behaviours": [{"class": "TouchButton", "fields": {"TouchDown": "down", "TouchUp": "up",
         "targetObject": "target"}}]},
      {"name": "panel", "position": [-3, 0, 0], "collider": {"size": [2, 2]}}
    ]})");
    e = &stage.start("Buttons");
    rec = e->find("target")->behaviour<pwtest::Recorder>();
  }
  // Fixed steps make the waits countable: three frames are 0.05 s, the time a button takes to
  // grow.
  void frames(int n) {
    for (int i = 0; i < n; ++i) e->step(1.0 / 60);
  }
  // Runs one frame itself, so press followed by frames(4) makes five frames, about 0.083 s.
  void press(float x, float y) {
    e->input().pointer = {x, y};
    e->input().pointerDown = true;
    frames(1);
  }
  // Leaves pointerDown as it is, so after a press this is a drag.
  void moveTo(float x, float y, int n = 1) {
    e->input().pointer = {x, y};
    frames(n);
  }
  // The pointer stays where it was, so whether the lift counts as on or off the button depends on
  // the last press or moveTo.
  void release(int n = 1) {
    e->input().pointerDown = false;
    frames(n);
  }
  TouchButton* button(const char* name) { return e->find(name)->behaviour<TouchButton>(); }
};

TEST_F(ButtonTest, ATapCallsDownOnPressAndUpOnReleaseThenWaits) {
  press(0.1f, 0.1f);
  frames(4);  // grows to its press scale over 0.05 s, then calls down
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"down"}));
  EXPECT_NEAR(e->find("btn")->localScale.x, 1.1f, 1e-5);
  release(5);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"down", "up"}));
  EXPECT_NEAR(e->find("btn")->localScale.x, 1.0f, 1e-5);
  // Inside the 0.3 s press wait a new press is refused.
  press(0, 0);
  release(1);
  // 24 frames are 0.4 s, enough for the wait to run out. The count must still be 1: a refused
  // press is dropped, not kept for later.
  frames(24);
  EXPECT_EQ(rec->count("down"), 1);
  press(0, 0);
  frames(4);
  EXPECT_EQ(rec->count("down"), 2);
}

TEST_F(ButtonTest, SlidingOffAndBackCallsDownOnceAndLiftingOffCallsNoUp) {
  press(0, 0);
  frames(4);
  // The press has already played its sound, so the later counts are taken relative to this one.
  const int soundsAfterPress = e->find("btn")->audio->playCount;
  moveTo(2, 2, 5);  // slid off: shrinks back and plays the up sound
  EXPECT_NEAR(e->find("btn")->localScale.x, 1.0f, 1e-5);
  EXPECT_EQ(e->find("btn")->audio->playCount, soundsAfterPress + 1);
  moveTo(0, 0, 5);  // back on: the down sound again, but no second down call
  EXPECT_EQ(e->find("btn")->audio->playCount, soundsAfterPress + 2);
  // The pointer is off the button again before it lifts, so the calls end with the single down.
  moveTo(2, 2, 5);
  release(5);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"down"}));
}

TEST_F(ButtonTest, ScalingButtonsTakeANewPressAfterSlidingOffButFlatOnesWaitForTheRelease) {
  press(0, 0);
  frames(4);
  // The pointer is still held, only far from the button: isDown() turns false through the
  // shrinking alone, without a release.
  moveTo(5, 5, 5);
  EXPECT_FALSE(button("btn")->isDown()) << "free again once it has shrunk back";

  // Lifts the pointer before the flat button's turn, so that its press is a new one and not a drag
  // from "btn".
  release(2);
  press(0, 2);
  frames(2);
  moveTo(5, 5, 5);
  EXPECT_TRUE(button("flat")->isDown()) << "a press scale of 1 stays busy until the release";
  release(2);
  EXPECT_FALSE(button("flat")->isDown());
}

// Both members are called by the same button, whose ObjectNumber is 2, but only the call to
// "number" is recorded with it; "done" arrives bare.
TEST_F(ButtonTest, NumberedButtonsPassTheirNumberWhereTheMemberTakesOne) {
  press(3, 0);
  frames(4);
  release(5);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"done", "number 2"}));
}

// The panel has no behaviour at all. Its collider alone, nearer in z at the same point, is enough
// to keep the press from the button.
TEST_F(ButtonTest, APressBehindAnotherColliderIsRefused) {
  press(-3, 0);
  frames(4);
  release(5);
  EXPECT_TRUE(rec->calls.empty());
}

// The button is disabled before the press, so neither the press nor the release may reach the
// target.
TEST_F(ButtonTest, ADisabledButtonIgnoresPresses) {
  button("btn")->setEnabled(false);
  press(0, 0);
  frames(4);
  release(5);
  EXPECT_TRUE(rec->calls.empty());
}

}  // namespace
