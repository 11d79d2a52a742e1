// The logo on the first menu of a process: the words pop one after the other, the hat
// hops, the menu panel comes down at constant speed, then the menu objects come in.
#include "frame/logo.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/game_manager.h"

namespace {

struct LogoStage {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& e;
  explicit LogoStage(bool firstOfProcess) : e(init(stage, firstOfProcess)) {}
  static pw::Engine& init(pwtest::Stage& s, bool first) {
    GameManager::Instance().b_IsFirstTime = !first;
    pw::Engine& e = s.start("");
    e.prefs().setInt("FirstTimeGamePlay", 1);  // no popup in the way
    e.loadSceneNow("Scene1");
    return e;
  }
  float scale(const char* word) const { return stage.obj(word).localScale.x; }
  float menuY() const { return stage.obj("MainMenu").worldPosition().y; }
};

TEST(Logo, WordsPopInTurnThenTheHatThenTheMenuAtConstantSpeed) {
  LogoStage s(true);
  const float small = s.scale("Tazo");
  const float menuFrom = s.menuY();
  double tazoGrows = -1, quorvanGrows = -1, hatPlays = -1, menuMoves = -1, menuIn = -1;
  std::vector<std::pair<double, float>> path;
  for (int i = 0; i < 6 * 60 && menuIn < 0; ++i) {
    s.e.step(1.0 / 60);
    const double t = s.e.clock().gameTime;
    if (tazoGrows < 0 && s.scale("Tazo") != small) tazoGrows = t;
    if (quorvanGrows < 0 && s.scale("Quorvan") != small) quorvanGrows = t;
    if (hatPlays < 0 && !s.stage.obj("HatAnim").animation->playing.empty()) hatPlays = t;
    if (menuMoves < 0 && s.menuY() != menuFrom) menuMoves = t;
    if (menuMoves >= 0) path.emplace_back(t, s.menuY());
    if (menuIn < 0 && std::abs(s.menuY()) < 1e-5f) menuIn = t;
  }
  // A motion started by a completion takes its first step in the same frame: each link of
  // the chain may come one frame early.
  constexpr double kLink = 1.0 / 60 + 1e-6;
  EXPECT_NEAR(tazoGrows, 0.5, kLink);
  EXPECT_NEAR(quorvanGrows, 1.0, 2 * kLink);
  EXPECT_NEAR(hatPlays, 1.5, 3 * kLink);
  const pw::AnimationClip& clip = s.stage.obj("HatAnim").animation->clips.at("hop");
  const double clipLength = clip.frames.size() / clip.fps;
  EXPECT_NEAR(menuMoves - hatPlays, clipLength, 1.5 / 60);
  EXPECT_NEAR(menuIn - menuMoves, 1.0, 1.5 / 60);
  for (auto [t, y] : path)  // linear: the same distance every frame
    EXPECT_NEAR(y, menuFrom * (1 - (t - path.front().first) / (menuIn - path.front().first)), 0.13)
        << t;
  for (const char* w : {"Mirel", "Tazo", "Quorvan"}) EXPECT_NEAR(s.scale(w), 1, 1e-5) << w;
  s.stage.run(1.0 / 60);
  // Accepted before, the menu came in at the start already: the title rocks, and the end of
  // the logo asks it to its place once more.
  EXPECT_EQ(s.e.tweens().runningCount(s.stage.obj("name").id()), 2);
}

TEST(Logo, LaterMenusPlaceThePanelAtOnceAndPlayNoLogo) {
  LogoStage s(false);
  EXPECT_NEAR(s.menuY(), 0, 1e-6) << "in place before the first frame";
  s.stage.run(4);
  EXPECT_LT(s.scale("Mirel"), 0.5f);
  EXPECT_TRUE(s.stage.obj("HatAnim").animation->playing.empty());
}

TEST(Logo, WithTheMenuAlreadyInPlaceTheLastStepsStillBringTheMenuObjects) {
  LogoStage s(false);
  s.stage.run(3);  // the menu objects have arrived
  s.stage.obj("Logo").behaviour<Logo>()->LoadNextObject();
  s.stage.run(1.0 - 1.0 / 60);
  EXPECT_NEAR(s.menuY(), 0, 1e-6);
  EXPECT_EQ(s.e.tweens().runningCount(s.stage.obj("name").id()), 1) << "only the title's rock";
  s.stage.run(2.0 / 60);
  EXPECT_EQ(s.e.tweens().runningCount(s.stage.obj("name").id()), 2) << "asked to its place again";
}

}  // namespace
