// Cooling: the whole station played by script through the game, and its chain watched
// frame by frame: the fade of the cooled look, what every form starts from, when the
// conveyor runs, and what a missing object stops.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "station_script.h"

namespace {

using pwtest::Station;

float cooledAlpha(const Station& s) {
  return s.obj("cooled").sprite->tint.a;
}

TEST(Scene4, ScriptPlaysFromEntryToTheNextStation) {
  pwtest::playScript("scene4.txt", "Scene4");
}

TEST(Scene4, EachFormCoolsInThirtyFourStepsOfATenthOfASecond) {
  Station s("Scene4");
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    while (!s.obj("coolpar").particles->playing) s.frame();
    const double began = s.time();
    EXPECT_FLOAT_EQ(cooledAlpha(s), 0);
    std::vector<double> steps;
    float alpha = 0;
    while (s.obj("coolpar").particles->playing) {
      s.frame();
      if (cooledAlpha(s) != alpha) steps.push_back(s.time() - began);
      alpha = cooledAlpha(s);
    }
    ASSERT_EQ(steps.size(), 34u);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 0.1 * (i + 1), 1e-6);
    // The 35th wait ends the cooling.
    EXPECT_NEAR(s.time() - began, 3.5, 1e-6);
    EXPECT_NEAR(alpha, 1.02f, 1e-4);
    EXPECT_FALSE(s.obj("frezesound").audio->playing);
    EXPECT_EQ(s.tweens("empty"), 1);
  }
}

TEST(Scene4, EveryFormStartsHotFromTheSamePlace) {
  Station s("Scene4");
  int resets = 0, travelling = 0;
  float lastX = s.obj("empty").localPosition.x;
  // Three forms of 7.5 s each, then the 0.8 s flourish.
  while (s.time() < 3 * 7.5 + 0.8 + 0.1) {
    s.frame();
    const pw::SceneObject& form = s.obj("empty");
    ASSERT_EQ(s.animating("move"), s.tweens("empty") > 0) << "at " << s.time();
    travelling += s.tweens("empty") > 0;
    const bool sentBack = form.localPosition.x < lastX;
    lastX = form.localPosition.x;
    if (!sentBack) continue;
    ++resets;
    EXPECT_NEAR(form.localPosition.x, -6.61f, 0.05f);
    EXPECT_FLOAT_EQ(form.localPosition.y, -2.92f);
    EXPECT_FLOAT_EQ(form.localPosition.z, -1);
    EXPECT_FLOAT_EQ(cooledAlpha(s), 0);
  }
  EXPECT_EQ(resets, 3);
  EXPECT_GT(travelling, 0);
  // No input at all brought "next" in.
  EXPECT_NEAR(s.obj("next").worldPosition().x, 4.019166f, 1e-4);
  EXPECT_EQ(s.plays("fixpar1"), 3);
  EXPECT_EQ(s.plays("tasksound"), 1);
}

TEST(Scene4, MissingObjectStopsTheChainQuietly) {
  for (const char* missing : {"empty", "move", "coolpar", "frezesound", "cooled"}) {
    SCOPED_TRACE(missing);
    Station s("Scene4");
    s.obj(missing).destroy();
    s.run(30);
    EXPECT_EQ(s.plays("tasksound"), 0);
    EXPECT_FLOAT_EQ(s.obj("next").worldPosition().x, 6.5f);
    EXPECT_EQ(s.plays("fixpar1"), 0);
  }
}

}  // namespace
