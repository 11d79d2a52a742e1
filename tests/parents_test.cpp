// What is for parents, on the game's own menu: the grown-up gate before the store page and
// the parents' settings (a child's random taps never get through it; a parent's
// three-second hold does, and only that), and the settings behind it.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/grown_up_gate.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"

namespace {

struct GateStage {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine* e = nullptr;
  GateStage() {
    GameManager::Instance().b_IsFirstTime = true;  // the menu in place at once
    e = &stage.start("");
    e->prefs().setInt("FirstTimeGamePlay", 1);
    e->loadSceneNow("Scene1");
    stage.run(1);
  }
  const GrownUpGate& gate() const { return *stage.obj("ParentsGate").behaviour<GrownUpGate>(); }
  void rateUs() const { e->call(stage.obj("MenuObj").id(), "rateus"); }
  pw::Vec2 at(const std::string& name) const {
    const pw::Vec3 p = stage.obj(name).worldPosition();
    return {p.x, p.y};
  }
  void frame(pw::Vec2 pointer, bool down) {
    e->input().pointer = pointer;
    e->input().pointerDown = down;
    e->step(1.0 / 60);
  }
  // Down at from, moved to `to` in the next frame, held there, then let go.
  void hold(pw::Vec2 from, pw::Vec2 to, double seconds) {
    frame(from, true);
    for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) frame(to, true);
    frame(to, false);
  }
  std::size_t opened() const { return e->device().openedUrls().size(); }
  // A press and a release, then the button's press motion and wait (0.4 s) to their end.
  void tap(const std::string& name) {
    hold(at(name), at(name), 0);
    stage.run(0.5);
  }
  // The parents' button, then the parent's answer at the gate.
  void openParents() {
    tap("parents");
    hold(at("gateHold"), at("gateHold"), GrownUpGate::kHoldSeconds);
  }
};

TEST(GrownUpGate, TenThousandRandomTapsNeverOpenTheStore) {
  GateStage g;
  pw::Random random(20261224);
  g.rateUs();
  int reopened = 0, onButton = 0;
  for (int tap = 0; tap < 10000; ++tap) {
    if (!g.gate().asking()) {  // the close button was hit: the child asks again
      g.rateUs();
      ++reopened;
    }
    const pw::Vec2 p{random.range(-5.12f, 5.12f), random.range(-3, 3)};
    if (g.e->under(g.stage.obj("gateHold"), p)) ++onButton;
    g.frame(p, true);
    for (int held = random.rangeInt(0, 30); held > 0; --held) g.frame(p, true);  // to 0.5 s
    g.frame(p, false);
    for (int wait = random.rangeInt(0, 4); wait > 0; --wait) g.frame(p, false);
    ASSERT_EQ(g.opened(), 0u) << "after tap " << tap;
  }
  EXPECT_GT(onButton, 100) << "the taps reach the gate's own button too";
  EXPECT_GT(reopened, 10) << "and its close button";
}

TEST(GrownUpGate, OnlyAThreeSecondHoldOnItsButtonOpensTheStore) {
  struct Case {
    const char* what;
    bool startOnButton;
    double seconds;
    std::size_t opened;
  };
  for (const Case c :
       {Case{"held three seconds", true, 3.0, 1}, Case{"let go just before", true, 2.9, 0},
        Case{"slid onto the button", false, 3.5, 0}}) {
    SCOPED_TRACE(c.what);
    GateStage g;
    g.rateUs();
    ASSERT_TRUE(g.gate().asking());
    const pw::Vec2 button = g.at("gateHold");
    g.hold(c.startOnButton ? button : pw::Vec2{button.x - 2.5f, button.y}, button, c.seconds);
    EXPECT_EQ(g.opened(), c.opened);
    EXPECT_EQ(g.gate().asking(), c.opened == 0) << "the gate goes once passed";
  }
}

TEST(GrownUpGate, TwoShortHoldsDoNotAddUpAndTheCloseButtonOpensNothing) {
  GateStage g;
  g.rateUs();
  const pw::Vec2 button = g.at("gateHold");
  g.hold(button, button, 2);
  g.hold(button, button, 2);
  EXPECT_EQ(g.opened(), 0u);
  g.hold(g.at("gateClose"), g.at("gateClose"), 0.1);
  g.stage.run(0.5);
  EXPECT_FALSE(g.gate().asking());
  g.hold(button, button, 3.5);  // where the button was
  EXPECT_EQ(g.opened(), 0u);
  g.rateUs();
  g.hold(button, button, 3);
  EXPECT_EQ(g.opened(), 1u);
}

TEST(ParentsPanel, OpensOnlyThroughTheGate) {
  GateStage g;
  g.tap("parents");
  EXPECT_TRUE(g.gate().asking());
  EXPECT_FALSE(g.stage.obj("parentsPanel").activeSelf());
  g.hold(g.at("gateHold"), g.at("gateHold"), GrownUpGate::kHoldSeconds);
  EXPECT_FALSE(g.gate().asking());
  EXPECT_TRUE(g.stage.obj("parentsPanel").activeSelf());
  EXPECT_EQ(g.opened(), 0u) << "the store page stays shut";
}

TEST(ParentsPanel, EachSettingIsStoredAndTakesEffectAtOnceAndFlipsBack) {
  struct Case {
    const char* button;
    const char* key;
    bool musicPlays;  // once the setting is on
    bool rateUsShows;
  };
  for (const Case c :
       {Case{"parentsSound", "Mute", false, true}, Case{"parentsMusic", "NoMusic", false, true},
        Case{"parentsKiosk", "Kiosk", true, false}}) {
    SCOPED_TRACE(c.button);
    GateStage g;
    g.openParents();
    ASSERT_TRUE(g.stage.obj("bgsound").audioPlaying());
    const float before = g.stage.obj(c.button).sprite->tint.a;
    g.tap(c.button);
    EXPECT_EQ(pw::Prefs(g.stage.data).getInt(c.key), 1) << "in the file for the next start";
    EXPECT_NE(g.stage.obj(c.button).sprite->tint.a, before) << "the button shows it";
    EXPECT_EQ(g.stage.obj("bgsound").audioPlaying(), c.musicPlays);
    EXPECT_EQ(g.stage.obj("rateus").activeSelf(), c.rateUsShows);
    g.tap(c.button);
    EXPECT_EQ(pw::Prefs(g.stage.data).getInt(c.key), 0);
    EXPECT_EQ(g.stage.obj(c.button).sprite->tint.a, before);
    EXPECT_TRUE(g.stage.obj("bgsound").audioPlaying());
    EXPECT_TRUE(g.stage.obj("rateus").activeSelf());
  }
}

TEST(ParentsPanel, KioskTurnedOnIgnoresTheExitQuestionsYes) {
  GateStage g;
  g.openParents();
  g.tap("parentsKiosk");
  g.tap("parentsClose");
  g.e->input().backHeld = true;
  g.stage.run(0.4);
  g.e->input().backHeld = false;
  g.tap("BtnYes");
  g.stage.run(0.5);
  EXPECT_FALSE(g.e->device().quitRequested());
  EXPECT_NEAR(g.stage.obj("ExitDialog").worldPosition().x, 10, 1e-3) << "sent away";
}

}  // namespace
