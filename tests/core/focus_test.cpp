// Keys and one switch as a front end hands them over (Input::key, the pointer, the back
// key): the focus, its ring, putting back, and scanning that passes the grown-ups by.
#include "platform/input/focus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../fixture.h"
#include "frame/game_manager.h"
#include "platform/input/key_names.h"

namespace {

using pwtest::Station;

struct Keys {
  Station& s;
  std::string focus() const { return s.engine->focus().focusedName(*s.engine).value_or(""); }
  std::string held() const { return s.engine->focus().heldName(*s.engine).value_or(""); }
  void key(const std::string& name) {
    s.engine->input().key = name;
    s.frame();
  }
  // Tab until the focus is on the object (at most 20 steps).
  bool tabTo(const std::string& name) {
    for (int i = 0; i < 20 && focus() != name; ++i) key("Tab");
    return focus() == name;
  }
  void back() {
    s.engine->input().backHeld = true;
    s.frame();
    s.engine->input().backHeld = false;
  }
};

// The menu in place, its popup accepted before.
struct Menu : Station {
  Menu() : Station("loading") {
    GameManager::Instance().b_IsFirstTime = true;
    engine->prefs().setInt("FirstTimeGamePlay", 1);
    engine->loadSceneNow("Scene1");
  }
};

TEST(Focus, ScanningStepsOnByItselfAndPassesTheGrownUpsButtonsBy) {
  Menu m;
  Keys k{m};
  m.run(3);
  m.engine->device().scan = 1;  // a step a second
  std::set<std::string> seen;
  for (int i = 0; i < 12 * 60; ++i) {
    m.frame();
    seen.insert(k.focus());
  }
  EXPECT_TRUE(seen.count("play") && seen.count("privacy"));
  EXPECT_FALSE(seen.count("parents") || seen.count("rateus"));
  m.engine->device().scan = 0;  // a parent's keys reach them
  EXPECT_TRUE(k.tabTo("parents"));
  EXPECT_TRUE(k.tabTo("rateus"));
}

TEST(Focus, ArrowsGoToTheNearestInTheirDirection) {
  Menu m;
  Keys k{m};
  m.run(3);
  ASSERT_TRUE(k.tabTo("privacy"));
  k.key("Right");
  EXPECT_EQ(k.focus(), "play");
  k.key("Left");
  k.key("Left");
  EXPECT_EQ(k.focus(), "rateus");
  k.key("Left");
  EXPECT_EQ(k.focus(), "rateus") << "nothing further left";
}

TEST(Focus, TheRingIsDrawnAboveEverythingRoundTheFocusAsItMoves) {
  Menu m;
  Keys k{m};
  m.run(1.4);  // the buttons are about to swing in
  ASSERT_TRUE(k.tabTo("play"));
  float travelled = 0;
  for (int i = 0; i < 40; ++i) {
    const float before = m.obj("play").worldPosition().y;
    m.frame();
    const pw::SceneObject& ring = m.obj("focusRing");
    const pw::Vec3 play = m.obj("play").worldPosition();
    travelled += std::abs(play.y - before);
    EXPECT_NEAR(ring.worldPosition().x, play.x, 0.05f);
    EXPECT_NEAR(ring.worldPosition().y, play.y, 0.05f);
    EXPECT_EQ(ring.sprite->sortingOrder, pw::Focus::kRingOrder);
  }
  EXPECT_GT(travelled, 0.5f) << "the button moved meanwhile";
}

TEST(Focus, EscapeWhileHoldingPutsBackAndOnlyThenAsksTheExitQuestion) {
  Station s("Scene2");
  Keys k{s};
  s.run(1);
  ASSERT_TRUE(k.tabTo("container"));
  const pw::Vec3 rest = s.obj("container").worldPosition();
  k.key("Return");
  EXPECT_EQ(k.held(), "container");
  EXPECT_EQ(k.focus(), "cooker") << "the focus on its place to go";
  k.key("Tab");
  EXPECT_EQ(k.focus(), "cooker") << "its only one";
  k.back();
  s.run(0.5);
  EXPECT_EQ(k.held(), "");
  EXPECT_NEAR(s.obj("container").worldPosition().x, rest.x, 1e-3);
  EXPECT_NEAR(s.obj("ExitDialog").worldPosition().x, 10, 1e-3) << "no exit question";
  k.back();
  s.run(0.5);
  EXPECT_NEAR(s.obj("ExitDialog").worldPosition().x, 0, 1e-3);
}

// The window passes where a key lies (its USB HID usage): the number row gives its digits,
// 0 after 9, and the keypad the same with Num Lock on, its arrows with it off.
TEST(KeyNames, TheNumberRowAndTheKeypadGiveTheDigitsAndShiftTurnsTab) {
  struct Case {
    int usage;
    bool shift, numLock;
    const char* name;
  };
  for (const Case c :
       {Case{30, false, false, "1"}, Case{38, true, false, "9"}, Case{39, false, false, "0"},
        Case{89, false, true, "1"}, Case{97, false, true, "9"}, Case{98, false, true, "0"},
        Case{92, false, false, "Left"}, Case{96, false, false, "Up"},
        Case{95, false, false, nullptr}, Case{43, false, false, "Tab"},
        Case{43, true, false, "Shift+Tab"}, Case{88, false, false, "Return"},
        Case{40, false, false, "Return"}, Case{82, false, false, "Up"},
        Case{4, false, false, nullptr}, Case{99, false, true, nullptr}}) {
    SCOPED_TRACE(c.usage);
    const char* name = pw::keyNameOfUsage(c.usage, c.shift, c.numLock);
    EXPECT_EQ(name ? std::string(name) : "none", c.name ? std::string(c.name) : "none");
  }
}

}  // namespace
