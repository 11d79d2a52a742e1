// The front-end contract, held by a stand-in with no window: this test binary links no SDL.
#ifdef PW_HAVE_SDL
#error "the engine core's tests must build without the SDL front end"
#endif

#include "platform/front_end.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../fixture.h"
#include "platform/scene/particles.h"

namespace {

using pwtest::Station;

// A child's finger on the stand-in: a tap, or a drag of an object by its touch area so that
// the object itself ends on the target, over a third of a second.
struct Finger {
  Station& s;
  void tap(const std::string& name) {
    const pw::Vec2 at = pw::touchPoint(s.obj(name));
    s.frontEnd.touch(at, true);
    s.frame();
    s.frontEnd.touch(at, false);
    s.frame();
  }
  void drag(const std::string& name, pw::Vec2 to) {
    const pw::SceneObject& o = s.obj(name);
    const pw::Vec2 from = pw::touchPoint(o);
    to = {to.x + from.x - o.worldPosition().x, to.y + from.y - o.worldPosition().y};
    s.frontEnd.touch(from, true);
    s.frame();
    for (int i = 1; i <= 20; ++i) {
      const float f = i / 20.0f;
      s.frontEnd.touch({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, true);
      s.frame();
    }
    s.frontEnd.touch(to, false);
    s.frame();
  }
};

bool has(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

TEST(FrontEnd, AStandInPlaysTheCastingStationFromArrivalToTheNextStation) {
  Station s("Scene2");
  Finger finger{s};
  const pw::Vec2 cooker{1, 0.5f};
  s.run(1);
  finger.drag("container", cooker);
  s.run(6.2);
  finger.drag("container", cooker);
  s.run(5.9);
  finger.drag("container", cooker);
  s.run(8.27);
  finger.tap("liver");
  s.run(1.2);
  finger.tap("liver");
  s.run(5.5);
  const std::string buttonClip = s.obj("btnsound").audio->clip;
  EXPECT_TRUE(s.frontEnd.scenesPrepared.empty()) << "nothing is announced before next";
  finger.tap("next");
  for (int i = 0; i < 60 * 20 && s.engine->sceneName() != "Scene3"; ++i) s.frame();

  ASSERT_EQ(s.engine->sceneName(), "Scene3");
  // The loading screen told the front end once which scene comes, so its pictures could be
  // made while it showed.
  EXPECT_EQ(s.frontEnd.scenesPrepared, std::vector<std::string>{"Scene3"});
  // Every frame was drawn and offered to the device, and sounds were asked for on the way.
  const long frames = static_cast<long>(s.engine->clock().frame);
  EXPECT_EQ(s.frontEnd.framesDrawn, frames);
  EXPECT_EQ(s.frontEnd.deviceUpdates, frames);
  EXPECT_GT(s.frontEnd.itemsDrawn, 10u);
  EXPECT_TRUE(has(s.frontEnd.soundsStarted, buttonClip)) << "the next button's sound";
  EXPECT_GT(s.frontEnd.soundsStarted.size(), 5u);
}

TEST(FrontEnd, TheGameEndsWhenClosedWhenItQuitsOrOnBrokenSceneData) {
  struct Case {
    const char* what;
    void (*end)(pwtest::StandInFrontEnd&, pw::Engine&);
    int exitCode;
  };
  const Case cases[] = {
      {"closed by the player", [](pwtest::StandInFrontEnd& f, pw::Engine&) { f.close(); }, 0},
      {"quit by the game", [](pwtest::StandInFrontEnd&, pw::Engine& e) { e.device().quit(); }, 0},
      {"a scene that cannot load",
       [](pwtest::StandInFrontEnd&, pw::Engine& e) { e.loadScene("Broken"); }, 2},
  };
  for (const Case& c : cases) {
    pwtest::Stage stage;
    stage.write("Test.json", R"({"objects": [{"name": "box", "position": [1, 2]}]})");
    stage.write("Broken.json", R"({"objects": [{"name": "box", "position": [1, "two"]}]})");
    pw::Engine& e = stage.start();
    pw::GameLoop& loop = *stage.loop;
    c.end(stage.frontEnd, e);
    EXPECT_EQ(loop.run(), c.exitCode) << c.what;
    EXPECT_TRUE(loop.over()) << c.what;
    EXPECT_FALSE(loop.frame()) << c.what << ": no frame after the end";
    EXPECT_LE(stage.frontEnd.framesDrawn, 1) << c.what;
  }
}

TEST(FrontEnd, PagesGoThroughTheFrontEndWhileItRunsAndClipsLastTheirRecipe) {
  pwtest::Stage stage;
  stage.write("Test.json", R"({"objects": [{"name": "box"}]})");
  stage.write("sounds/ding.txt", "tone dur=0.2 release=0.05\n");  // 0.25 s
  stage.frontEnd.online = false;
  pw::Engine& e = stage.start();
  EXPECT_FALSE(e.device().online) << "the front end says what it knows of the network";
  pw::SceneObject& box = stage.obj("box");
  box.audio = pw::AudioSource{};
  box.audio->clip = "ding";
  box.playAudio();  // asked for between frames, as a scene that loads at start does
  stage.run(0.2);
  EXPECT_TRUE(box.audioPlaying());
  stage.run(0.1);
  EXPECT_FALSE(box.audioPlaying()) << "a clip ends when its recipe does";
  EXPECT_EQ(stage.frontEnd.soundsStarted, std::vector<std::string>{"ding"}) << "heard once";

  e.device().openUrl("https://example.org/privacy");
  e.device().openUrl("file:///etc/passwd");
  EXPECT_EQ(stage.frontEnd.pagesOpened, std::vector<std::string>{"https://example.org/privacy"})
      << "only web pages leave the game";
  // Without the front end the engine is as it was: pages are only recorded.
  stage.loop.reset();
  EXPECT_FALSE(e.device().pageOpener);
  e.device().openUrl("https://example.org/after");
  EXPECT_EQ(e.device().openedUrls().size(), 3u);
  EXPECT_EQ(e.clipLength("ding"), 0.25) << "the engine's own lengths, with or without a front end";
}

}  // namespace
