// The loading screen: panels by parity and network, the advertising calls, the fill
// timing, and the scene that opens when the bar is full.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/loading_scene.h"

namespace {

// A time of -1 means that the bar never reached that mark while it was watched.
struct Seen {
  double half = -1, full = -1;
  bool plainPanel = false, adPanel = false;
  std::vector<std::string> ads;
};

// Plays one loading screen towards Scene3 and watches it frame by frame.
Seen watchLoading(bool online) {
  pwtest::Stage stage(std::filesystem::path(PW_SOURCE_DIR) / "scenes");
  pw::Engine& e = stage.start("");
  // Set before the scene loads, because the panels are read straight after the load, before any
  // frame is stepped.
  e.device().online = online;
  LoadingScene::SceneName = "Scene3";
  e.loadSceneNow("loading");
  Seen s;
  s.plainPanel = stage.obj("Loading").activeInHierarchy();
  s.adPanel = stage.obj("LoadingAd").activeInHierarchy();
  const double t0 = e.clock().gameTime;
  // At most 400 frames, about 6.7 s, so a bar that never fills ends in the scene check below and
  // not in an endless loop.
  for (int i = 0; i < 400 && e.sceneName() == "loading"; ++i) {
    e.step(1.0 / 60);
    // The step may have opened the target already, and the bar belongs to the loading scene, so it
    // must not be looked up after that.
    if (e.sceneName() != "loading") break;
    const float amount = stage.obj("BarFilling").fill->amount;
    // Only the first frame at or past the mark is kept, so the time can be up to one frame late.
    if (s.half < 0 && amount >= 0.5f) s.half = e.clock().gameTime - t0;
    if (s.full < 0 && amount >= 1.0f) s.full = e.clock().gameTime - t0;
  }
  EXPECT_EQ(e.sceneName(), "Scene3");
  // The list also holds what the target scene asked for while it opened, which is why a
  // hide-banner can come last.
  for (auto& c : e.localAds()->take()) s.ads.push_back(c.call);
  return s;
}

TEST(LoadingScreen, OddScreensShowThePlainPanelAndAskForNoInterstitial) {
  GameManager::Instance().addcount = 0;  // the first screen of the watch below is number 1
  Seen s = watchLoading(true);
  EXPECT_TRUE(s.plainPanel);
  EXPECT_FALSE(s.adPanel);
  // Half the bar at 1.25 s and all of it at 2.5 s fit an even fill of 0.4 a second; the tolerance
  // is three frames.
  EXPECT_NEAR(s.half, 1.25, 0.05);
  EXPECT_NEAR(s.full, 2.5, 0.05);
  EXPECT_EQ(std::count(s.ads.begin(), s.ads.end(), "show-interstitial"), 0);
  EXPECT_EQ(s.ads.front(), "show-banner");
}

TEST(LoadingScreen, EvenScreensShowTheAdPanelOnlyOnlineButAlwaysAskForTheInterstitial) {
  for (bool online : {true, false}) {
    // Set anew for each pass, since every loading screen counts one up: from 1 the next screen is
    // number 2, an even one.
    GameManager::Instance().addcount = 1;
    Seen s = watchLoading(online);
    EXPECT_FALSE(s.plainPanel);
    EXPECT_EQ(s.adPanel, online);
    EXPECT_EQ(std::count(s.ads.begin(), s.ads.end(), "show-interstitial"), 1);
    EXPECT_EQ(s.ads.back(), "hide-banner") << "the station hides the banner again";
  }
}

TEST(LoadingScreen, AFullBarOpensTheTargetAtOnceAndAnEmptyTargetGoesHome) {
  pwtest::Stage stage(std::filesystem::path(PW_SOURCE_DIR) / "scenes");
  pw::Engine& e = stage.start("Scene2");
  LoadingScene::SceneName = "Scene4";
  e.loadScene("loading");
  e.step(1.0 / 60);
  EXPECT_EQ(e.comingScene(), "Scene4") << "the front end may prepare it meanwhile";
  // Filling the bar by hand skips the 2.5 s wait and shows that the scene change hangs on the
  // amount, not on the time passed.
  stage.obj("BarFilling").fill->setAmount(1);
  e.step(1.0 / 60);
  e.step(1.0 / 60);
  EXPECT_EQ(e.sceneName(), "Scene4");
  EXPECT_EQ(e.comingScene(), "") << "nothing more is known to come";
}

TEST(SceneChain, EveryLeavingButtonWalksTheChainAndTheBicycleTravelsAlone) {
  pwtest::Stage stage(std::filesystem::path(PW_SOURCE_DIR) / "scenes");
  pw::Engine& e = stage.start("Scene9");
  // Presses a button of the current scene's controller, the object named after the scene, and
  // steps until the expected scene is there. The assertions return from this lambda alone, so
  // after a failure the later calls still run.
  auto leaveBy = [&](const std::string& member, const std::string& expected) {
    pw::SceneObject* ctrl = e.find(e.sceneName());
    ASSERT_NE(ctrl, nullptr) << e.sceneName();
    e.call(ctrl->id(), "btndown");
    e.call(ctrl->id(), member);
    for (int i = 0; i < 400 && e.sceneName() != expected; ++i) {
      e.step(1.0 / 60);
      ASSERT_FALSE(e.fatalError()) << *e.fatalError();
    }
    ASSERT_EQ(e.sceneName(), expected);
  };
  leaveBy("next", "Scene10");
  leaveBy("next", "Scene11");
  leaveBy("next", "Scene12");
  EXPECT_NE(e.find("cycle"), nullptr);
  EXPECT_EQ(stage.obj("samplepaint2").parent(), e.find("cycle"));
  leaveBy("go", "Scene1");
  EXPECT_EQ(e.find("cycle"), nullptr) << "home from a customisation scene ends the bicycle";

  // The second walk starts directly at Scene10 and goes one scene further than the first, so that
  // the bicycle is seen carrying the sticker sample as well.
  e.loadSceneNow("Scene10");
  leaveBy("next", "Scene11");
  leaveBy("next", "Scene12");
  leaveBy("next", "Scene13");
  EXPECT_EQ(stage.obj("stickersample").parent(), e.find("cycle"));
  leaveBy("retry", "Scene2");
  EXPECT_EQ(e.find("cycle"), nullptr);
  // The index of Scene2 is 1, one less than the number in its name.
  EXPECT_EQ(e.sceneIndex(), 1);
}

}  // namespace
