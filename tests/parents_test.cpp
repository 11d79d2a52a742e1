// What is for parents, on the game's own menu: the grown-up gate before the store page and
// the parents' settings (a child's random taps never get through it; a parent's three taps
// on the digits it asks for in words do), and the settings behind it.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/grown_up_gate.h"
#include "platform/control.h"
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
  std::size_t opened() const { return e->device().openedUrls().size(); }
  // A press and a release, then the button's press motion and wait (0.4 s) to their end.
  void tap(const std::string& name) {
    frame(at(name), true);
    frame(at(name), false);
    stage.run(0.5);
  }
  void tapDigit(int d) { tap("gateDigit" + std::to_string(d)); }
  // What a parent at a keyboard does: types the digits through the control protocol, one a
  // frame, as fast as the keys come, then waits for the buttons' press motion.
  void type(const std::vector<int>& digits) {
    pw::ControlSession control(*e, [this] { e->step(1.0 / 60); });
    for (int d : digits)
      EXPECT_EQ(control.handle("key " + std::to_string(d)).find("error"), std::string::npos);
    stage.run(1);
  }
  // What a parent does: reads the question and taps its three digits.
  void answer() {
    const std::array<int, GrownUpGate::kDigits> digits = gate().answer();
    for (int d : digits) tapDigit(d);
  }
  int notAsked(int i) const { return (gate().answer()[i] + 1) % 10; }
  void openParents() {
    tap("parents");
    answer();
  }
};

TEST(GrownUpGate, AsksForThreeDigitsInWordsAndANewQuestionEachTime) {
  GateStage g;
  g.rateUs();
  const std::array<int, 3> first = g.gate().answer();
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[1], first[2]);
  EXPECT_NE(first[0], first[2]);
  const char* words[] = {"zero", "one", "two",   "three", "four",
                         "five", "six", "seven", "eight", "nine"};
  const std::string asked = g.stage.obj("gateText").text->text;
  EXPECT_EQ(asked, std::string("For grown-ups: tap ") + words[first[0]] + ", " + words[first[1]] +
                       ", " + words[first[2]] + ".");
  bool differs = false;
  for (int i = 0; i < 5 && !differs; ++i) {
    g.tap("gateClose");
    g.rateUs();
    differs = g.gate().answer() != first;
  }
  EXPECT_TRUE(differs);
}

TEST(GrownUpGate, AParentsThreeTapsPassAndWrongTapsStartOver) {
  struct Case {
    const char* what;
    int wrongFirst;      // wrong answers before the right one
    bool onPanel;        // the wrong taps land beside the digits
    std::size_t opened;  // store pages
    bool typed = false;  // on the keyboard's digits, all in one go
  };
  for (const Case c :
       {Case{"the three digits", 0, false, 1}, Case{"after two wrong", 2, false, 1},
        Case{"after two taps beside", 2, true, 1}, Case{"three wrong close it", 3, false, 0},
        Case{"three beside close it", 3, true, 0}, Case{"typed", 0, false, 1, true},
        Case{"typed after two typed wrong", 2, false, 1, true}}) {
    SCOPED_TRACE(c.what);
    GateStage g;
    g.rateUs();
    const std::array<int, GrownUpGate::kDigits> asked = g.gate().answer();
    std::vector<int> keys;
    for (int i = 0; i < c.wrongFirst; ++i) {
      if (c.typed) {
        keys.insert(keys.end(), {asked[0], g.notAsked(1)});
        continue;
      }
      g.tapDigit(asked[0]);  // a good start does not save a wrong answer
      if (c.onPanel)
        g.tap("gateText");
      else
        g.tapDigit(g.notAsked(1));
    }
    if (c.typed) {
      keys.insert(keys.end(), asked.begin(), asked.end());
      g.type(keys);
    } else if (g.gate().asking()) {
      g.answer();
    }
    EXPECT_EQ(g.opened(), c.opened);
    EXPECT_FALSE(g.gate().asking()) << "passed or closed";
  }
}

TEST(GrownUpGate, ClosedByWrongAnswersItStaysShutAMinuteAndTheCloseButtonOpensNothing) {
  GateStage g;
  g.rateUs();
  for (int i = 0; i < 3; ++i) g.tapDigit(g.notAsked(0));
  EXPECT_FALSE(g.gate().asking());
  g.rateUs();
  EXPECT_FALSE(g.gate().asking()) << "shut";
  g.e->step(GrownUpGate::kShutSeconds);
  g.rateUs();
  ASSERT_TRUE(g.gate().asking());
  g.tap("gateClose");
  EXPECT_FALSE(g.gate().asking());
  EXPECT_EQ(g.opened(), 0u);
  g.rateUs();
  g.answer();
  EXPECT_EQ(g.opened(), 1u);
}

// A child at the gate: taps and holds anywhere, for a while, and opens it again whenever it
// can. None of it ever gets through.
TEST(GrownUpGate, AHundredThousandRandomTapsAndHoldsNeverPassIt) {
  GateStage g;
  pw::Random random(20261225);
  int asked = 0, onDigits = 0;
  for (int tap = 0; tap < 100000; ++tap) {
    if (!g.gate().asking()) {
      g.rateUs();
      if (!g.gate().asking()) g.e->step(GrownUpGate::kShutSeconds);  // the child waits
      g.rateUs();
      ASSERT_TRUE(g.gate().asking());
      ++asked;
    }
    const pw::Vec2 p{random.range(-5.33f, 5.33f), random.range(-3, 3)};
    for (int d = 0; d < 10; ++d)
      if (g.e->under(g.stage.obj("gateDigit" + std::to_string(d)), p)) ++onDigits;
    g.frame(p, true);
    const int held = random.rangeInt(0, 20) == 0 ? random.rangeInt(0, 240) : random.rangeInt(0, 6);
    for (int i = 0; i < held; ++i) g.frame(p, true);
    g.frame(p, false);
    for (int wait = random.rangeInt(0, 4); wait > 0; --wait) g.frame(p, false);
    ASSERT_EQ(g.opened(), 0u) << "after tap " << tap;
  }
  EXPECT_GT(onDigits, 5000) << "the taps reach the digits";
  EXPECT_GT(asked, 1000) << "and the gate is asked again and again";
}

TEST(ParentsPanel, OpensOnlyThroughTheGate) {
  GateStage g;
  g.tap("parents");
  EXPECT_TRUE(g.gate().asking());
  EXPECT_FALSE(g.stage.obj("parentsPanel").activeSelf());
  g.answer();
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

TEST(ParentsPanel, ScanningStepsThroughItsPacesAndIsStored) {
  GateStage g;
  g.openParents();
  EXPECT_EQ(g.stage.obj("parentsScanState").text->text, "off");
  for (const char* pace : {"every second", "every 1.5 s", "every 2 s", "every 3 s", "off"}) {
    g.tap("parentsScan");
    EXPECT_EQ(g.stage.obj("parentsScanState").text->text, pace);
  }
  g.tap("parentsScan");
  g.tap("parentsScan");
  EXPECT_EQ(pw::Prefs(g.stage.data).getInt("Scan"), 2) << "in the file for the next start";
  EXPECT_EQ(g.e->device().scan, 2) << "and at once";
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
