// Mould filling: the whole station played by script through the game, and the rules of its
// chain watched frame by frame: when the lever may be pressed, when the conveyor runs, what
// every form starts from, and what a missing object stops.
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "frame/touch_button.h"
#include "station_script.h"

namespace {

using pwtest::Station;

constexpr float kFillPlaceX = 0.09f;
constexpr float kNextOffScreenX = 6.5f;

bool leverPressable(const Station& s) {
  const TouchButton* b = s.obj("liver").behaviour<TouchButton>();
  return b && b->enabled();
}

// A child who presses the lever four times a second, whatever happens; `each` sees every
// frame.
void playEagerly(Station& s, double seconds, const std::function<void()>& each = {}) {
  pw::Input& in = s.engine->input();
  for (long frame = 0, n = std::lround(seconds * 60); frame < n; ++frame) {
    if (const pw::SceneObject* lever = s.engine->find("liver")) {
      const pw::Vec3 p = lever->worldPosition();
      in.pointer = {p.x, p.y};
    }
    in.pointerDown = frame % 15 == 0;
    s.frame();
    if (each) each();
  }
}

TEST(Scene3, ScriptPlaysFromEntryToTheNextStation) {
  pwtest::playScript("scene3.txt", "Scene3");
}

TEST(Scene3, LeverTakesOnePressPerArrivedForm) {
  Station s("Scene3");
  EXPECT_FALSE(leverPressable(s));
  int presses = 0;
  playEagerly(s, 30, [&] {
    const int now = s.plays("slidesound");
    if (now == presses) return;
    presses = now;
    // The press happened on a form standing still at the filling place.
    EXPECT_NEAR(s.obj("empty").worldPosition().x, kFillPlaceX, 1e-4) << "press " << now;
    EXPECT_EQ(s.tweens("empty"), 0) << "press " << now;
    EXPECT_FALSE(leverPressable(s)) << "press " << now;
  });
  EXPECT_EQ(presses, 3);
  EXPECT_EQ(s.plays("fixpar1"), 3);
  int fixSounds = 0;
  for (int r = 1; r <= 8; ++r) fixSounds += s.plays("sound" + std::to_string(r));
  EXPECT_EQ(fixSounds, 3);
  EXPECT_EQ(s.plays("tasksound"), 1);
  EXPECT_NEAR(s.obj("next").worldPosition().x, 4.019166f, 1e-4);
}

TEST(Scene3, ConveyorRunsOnlyWhileAFormTravels) {
  Station s("Scene3");
  int running = 0, still = 0;
  playEagerly(s, 30, [&] {
    const bool travelling = s.tweens("empty") > 0;
    ASSERT_EQ(s.animating("move"), travelling) << "at " << s.time();
    (travelling ? running : still)++;
  });
  EXPECT_GT(running, 0);
  EXPECT_GT(still, 0);
}

TEST(Scene3, EveryFormStartsFromTheSamePlace) {
  Station s("Scene3");
  int resets = 0;
  float lastX = s.obj("empty").localPosition.x;
  playEagerly(s, 30, [&] {
    const pw::SceneObject& form = s.obj("empty");
    const bool sentBack = form.localPosition.x < lastX;
    lastX = form.localPosition.x;
    if (!sentBack) return;
    ++resets;
    // The next form may already have taken its first step.
    EXPECT_NEAR(form.localPosition.x, -6.61f, 0.05f);
    EXPECT_FLOAT_EQ(form.localPosition.y, -2.009375f);
    EXPECT_FLOAT_EQ(form.localPosition.z, -1);
    EXPECT_EQ(s.obj("DepthMask").localPosition, (pw::Vec3{0.001687914f, 0.01151538f, 1}));
    EXPECT_EQ(s.obj("liver").localRotation, (pw::Vec3{0, 0, 0}));
    EXPECT_EQ(s.obj("liver").localScale, (pw::Vec3{1, 1, 1}));
  });
  EXPECT_EQ(resets, 3);
}

TEST(Scene3, MissingObjectStopsTheChainQuietly) {
  struct Case {
    const char* missing;
    int presses;  // lever presses that still reach the fill
  };
  for (Case c : {Case{"empty", 0}, Case{"move", 0}, Case{"liver", 0}, Case{"DepthMask", 1},
                 Case{"slidesound", 0}}) {
    SCOPED_TRACE(c.missing);
    Station s("Scene3");
    s.obj(c.missing).destroy();
    playEagerly(s, 30);
    EXPECT_EQ(s.plays("tasksound"), 0);
    EXPECT_FLOAT_EQ(s.obj("next").worldPosition().x, kNextOffScreenX);
    EXPECT_EQ(s.engine->find("slidesound") ? s.plays("slidesound") : 0, c.presses);
    EXPECT_EQ(s.plays("fixpar1"), 0);
  }
}

}  // namespace
