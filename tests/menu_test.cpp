// The menu: scripted launches through the real executable (fresh install, second launch,
// return from a station, the exit dialog, the parents' settings), then the menu's members
// in process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "effects/turn_effects.h"
#include "effects/wobble_effects.h"
#include "fixture.h"
#include "frame/bg_sound_controller.h"
#include "frame/game_manager.h"
#include "frame/s1.h"
#include "station_script.h"

namespace {

// The script's own launches of the game, from its start on fresh settings.
void runScript(const std::string& name) {
  pwtest::playScript(name, "");
}

TEST(MenuScript, FreshInstallWaitsForAcceptance) {
  runScript("menu_fresh_install.txt");
}
TEST(MenuScript, SecondLaunchSkipsThePopup) {
  runScript("menu_second_launch.txt");
}
TEST(MenuScript, ReturnFromAStationKeepsMenuAndMusic) {
  runScript("menu_return.txt");
}
TEST(MenuScript, ReturnWithThePopupClosedUnacceptedStillPlays) {
  runScript("menu_popup_closed.txt");
}
TEST(MenuScript, ExitDialogQuitsCleanly) {
  runScript("menu_exit_dialog.txt");
}
TEST(MenuScript, ParentsSettingsComeFromTheFileAndTheCommandLine) {
  runScript("menu_parents.txt");
}

// The menu scene of the game, in process.
struct MenuStage {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& start(bool firstOfProcess, bool accepted) {
    // The flag reads the other way round: false lets the next menu play the logo, true means that
    // its turn is over. The manager is shared by all tests in the process, so each start sets it.
    GameManager::Instance().b_IsFirstTime = !firstOfProcess;
    // The engine starts without a scene, so that the acceptance is stored before Scene1 loads and
    // reads it.
    pw::Engine& e = stage.start("");
    if (accepted) e.prefs().setInt("FirstTimeGamePlay", 1);
    e.loadSceneNow("Scene1");
    return e;
  }
  s1& menu() const { return *stage.obj("MenuObj").behaviour<s1>(); }
  float y(const std::string& name) const { return stage.obj(name).worldPosition().y; }
};

TEST(Menu, ButtonsStartHalfASecondAfterTheTitleHasLanded) {
  MenuStage m;
  pw::Engine& e = m.start(false, true);  // accepted: the menu comes in at once
  // The button's place is read before the first step; any difference from it later counts as the
  // start of its motion.
  const float titleY = 0.4158819f, buttonStart = m.y("play");
  double landed = -1, moved = -1;
  // Up to 4 s of frames; a time left at -1 fails the checks below. The title should land at 1.0 s
  // and the buttons set off at 1.5 s.
  for (int i = 0; i < 240 && moved < 0; ++i) {
    e.step(1.0 / 60);
    if (landed < 0 && std::abs(m.y("name") - titleY) < 1e-4) landed = e.clock().gameTime;
    if (moved < 0 && m.y("play") != buttonStart) moved = e.clock().gameTime;
  }
  EXPECT_NEAR(landed, 1.0, 1.5 / 60);
  EXPECT_NEAR(moved - landed, 0.5, 1.5 / 60);
  // Time for the buttons to arrive, since their end positions and effects are checked next.
  m.stage.run(1.5);
  for (auto [button, x, y] :
       {std::tuple{"play", 0.1634129f, -1.431252f}, std::tuple{"privacy", -1.32171f, -2.407645f},
        std::tuple{"rateus", -3.189707f, -2.400357f}}) {
    const pw::Vec3 p = m.stage.obj(button).worldPosition();
    EXPECT_NEAR(p.x, x, 1e-4) << button;
    EXPECT_NEAR(p.y, y, 1e-4) << button;
    EXPECT_NE(m.stage.obj(button).behaviour<jellyeffect>(), nullptr) << button;
  }
  EXPECT_NE(m.stage.obj("name").behaviour<ButtonEffect>(), nullptr);
}

TEST(Menu, EachRunOfTheMenuObjectsAddsOneMoreEffectCopy) {
  MenuStage m;
  m.start(false, true);
  m.stage.run(3);
  // The menu has run these steps once by itself in the 3 s above; calling them again by hand adds
  // the second copy of each effect.
  m.menu().btn();
  m.menu().btneffect();
  auto copies = [&](const std::string& name, std::string_view cls) {
    int n = 0;
    // A behaviour marked as removed can still be in the list, so it is left out of the count.
    for (auto& b : m.stage.obj(name).behaviours()) n += !b->removed() && b->className() == cls;
    return n;
  };
  EXPECT_EQ(copies("name", "ButtonEffect"), 2);
  for (const char* button : {"play", "privacy", "rateus"})
    EXPECT_EQ(copies(button, "jellyeffect"), 2) << button;
}

TEST(Menu, StartSetsTheScreenAndFirstStartOnADeviceWaits) {
  MenuStage m;
  pw::Engine& e = m.start(true, false);
  EXPECT_FALSE(e.device().multiTouch);
  EXPECT_TRUE(e.device().neverSleep);
  EXPECT_FALSE(e.device().fullScreen);
  EXPECT_TRUE(m.stage.obj("privacyPopup").activeSelf());
  // Before the privacy text is accepted, no advertising call may be made.
  EXPECT_TRUE(e.localAds()->take().empty());
  EXPECT_TRUE(m.stage.obj("bgsound").audioPlaying());
  m.stage.run(2);  // the logo still plays; nothing brings the title in yet
  EXPECT_EQ(e.tweens().runningCount(m.stage.obj("name").id()), 0);
  // The screen is turned to portrait behind the menu's back; one frame later the menu must have
  // put it back to landscape.
  e.device().orientation = pw::Orientation::portrait;
  m.stage.run(1.0 / 60);
  EXPECT_EQ(e.device().orientation, pw::Orientation::landscapeLeft);
}

TEST(Menu, PrivacyButtonHidesTheBannerAndAcceptingShowsItAgain) {
  MenuStage m;
  pw::Engine& e = m.start(false, true);
  m.stage.run(3);
  // take() hands over the calls and empties the list, so the comparison below sees only what the
  // two presses cause.
  e.localAds()->take();
  e.call(m.stage.obj("MenuObj").id(), "pp");
  EXPECT_TRUE(m.stage.obj("privacyPopup").activeSelf());
  e.call(m.stage.obj("ConsentObj").id(), "PrivacyOkay");
  EXPECT_FALSE(m.stage.obj("privacyPopup").activeSelf());
  std::vector<std::string> calls;
  for (auto& c : e.localAds()->take()) calls.push_back(c.call);
  // The order counts: the banner goes when the popup opens, and it is shown again only after the
  // advertising has been initialised.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide-banner", "initialise", "show-banner"}));
}

// The popup takes every press while it is up: the buttons beneath it look it too.
TEST(Menu, ButtonsBeneathThePopupShowDimmedWhileItIsUp) {
  MenuStage m;
  pw::Engine& e = m.start(true, false);  // a first start: the logo, the popup on top
  // The first three buttons lie beneath the popup and should dim to half; the last two are
  // expected to keep full strength throughout.
  auto alphas = [&] {
    std::vector<float> a;
    for (const char* b : {"play", "privacy", "rateus", "privacyOk", "BtnYes"})
      a.push_back(m.stage.obj(b).sprite->tint.a);
    return a;
  };
  const std::vector<float> dimmed{0.5f, 0.5f, 0.5f, 1, 1}, bright{1, 1, 1, 1, 1};
  m.stage.run(8);  // the logo has brought the buttons in, under the popup
  // Makes sure that the play button has come in (its place is about -1.43), so the dimming is seen
  // on buttons in their final places and not on ones still waiting off to the side.
  EXPECT_LT(m.y("play"), 0);
  EXPECT_GT(m.y("play"), -3);
  EXPECT_EQ(alphas(), dimmed);
  e.call(m.stage.obj("ConsentObj").id(), "PrivacyOkay");
  // Closing the popup brightens the buttons within the call, without a step; after opening it, one
  // frame is stepped before the dimming is checked.
  EXPECT_EQ(alphas(), bright);
  e.call(m.stage.obj("MenuObj").id(), "pp");  // the privacy button shows it again
  m.stage.run(1.0 / 60);
  EXPECT_EQ(alphas(), dimmed);
  // Called while the popup is up, this ends the dimming just as accepting does.
  e.call(m.stage.obj("ConsentObj").id(), "ShowPrivacy");
  EXPECT_EQ(alphas(), bright);
}

// On a first start the logo plays behind the popup: no edge of its card shows beside it.
TEST(Menu, ThePopupHidesTheLogoCardBehindIt) {
  MenuStage m;
  pw::Engine& e = m.start(true, false);
  // The box is the sprite's size times the object's scale, half of it to each side of the
  // position: a width of 4 at scale 0.5 around x = 1 reaches from 0 to 2. That holds for sprites
  // that are centred on their object and not rotated.
  auto box = [&](const char* name) {
    const pw::SceneObject& o = m.stage.obj(name);
    const pw::SpriteInfo* info = e.sprites().sprite(o.sprite->collection, o.sprite->name);
    const pw::Vec3 p = o.worldPosition(), s = o.worldScale();
    return pw::WorldRect{p.x - info->size.x * s.x / 2, p.y - info->size.y * s.y / 2,
                         p.x + info->size.x * s.x / 2, p.y + info->size.y * s.y / 2};
  };
  const pw::WorldRect card = box("logoCard"), popup = box("privacyPopup");
  // The popup must reach strictly beyond the card on all four sides; even a shared edge fails.
  // Both are measured as loaded, before any frame is stepped.
  EXPECT_LT(popup.left, card.left);
  EXPECT_GT(popup.right, card.right);
  EXPECT_LT(popup.bottom, card.bottom);
  EXPECT_GT(popup.top, card.top);
}

TEST(Menu, RateUsOpensTheStorePageWithTheEncodedPackageName) {
  MenuStage m;
  pw::Engine& e = m.start(false, true);
  // The second name shows why encoding matters: a bare & would end the id and begin another
  // parameter, so "a b&c=d" must become a%20b%26c%3Dd. An empty name still opens the page address,
  // with nothing after id=.
  for (auto [package, url] :
       {std::pair{"org.pedalworks.game",
                  "https://play.google.com/store/apps/details?id=org.pedalworks.game"},
        std::pair{"a b&c=d", "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd"},
        std::pair{"", "https://play.google.com/store/apps/details?id="}}) {
    m.menu().packageName = package;
    e.call(m.stage.obj("MenuObj").id(), "openStore");
    // An ASSERT, because back() on an empty list is undefined. The list grows with each case, so
    // the last entry is the current one.
    ASSERT_FALSE(e.device().openedUrls().empty());
    EXPECT_EQ(e.device().openedUrls().back(), url);
  }
}

TEST(MusicKeeper, OneMusicObjectSurvivesAndADestroyedKeeperLeavesNoTrace) {
  MenuStage m;
  pw::Engine& e = m.start(false, true);
  pw::SceneObject* first = &m.stage.obj("bgsound");
  EXPECT_TRUE(first->kept());
  EXPECT_EQ(BgSoundController::Instance(), first->behaviour<BgSoundController>());
  // Loading the same scene again would bring a second music object; the count, the address and the
  // play count together show that the first one stayed and went on playing.
  e.loadSceneNow("Scene1");
  int musics = 0;
  for (pw::ObjectId id : e.world().order()) musics += e.get(id)->name() == "bgsound";
  EXPECT_EQ(musics, 1);
  EXPECT_EQ(&m.stage.obj("bgsound"), first);
  EXPECT_EQ(first->audio->playCount, 1) << "the music is not restarted";

  // The destruction is given one frame to take effect. The instance must then be null and not a
  // stale pointer, or the next menu would take the music for already present and stay silent.
  first->destroy();
  m.stage.run(1.0 / 60);
  EXPECT_EQ(BgSoundController::Instance(), nullptr);
  e.loadSceneNow("Scene1");
  EXPECT_TRUE(m.stage.obj("bgsound").kept());
  EXPECT_TRUE(m.stage.obj("bgsound").audioPlaying());
}

}  // namespace
