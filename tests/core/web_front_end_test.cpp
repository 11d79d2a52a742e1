// The browser page's front end without a browser: pointer events in CSS pixels reach the
// engine one press or release a frame, the drawing handed to the page fits the canvas, and
// the settings live in the browser's storage as one whole text.
#include "platform/web/web_front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../fixture.h"
#include "platform/scene/particles.h"
#include "platform/sound/sound_bank.h"
#include "platform/web/browser_settings.h"

namespace {

struct Page {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::web::WebFrontEnd frontEnd{{}};
  std::unique_ptr<pw::GameLoop> loop;
  Page(int width, int height, double dpr) {
    stage.start("Scene1");
    loop = std::make_unique<pw::GameLoop>(*stage.engine, stage.particles, frontEnd);
    frontEnd.setFrame(1.0 / 60, width, height, dpr);
    loop->frame();
  }
  const std::vector<float>& commands() const { return frontEnd.drawing().commands(); }
};

TEST(WebFrontEnd, AQuickTapInCssPixelsIsAPressAndThenAReleaseOnTheObject) {
  Page page(2560, 1440, 2);  // a 1280 x 720 CSS pixel canvas on a screen of twice the density
  pw::Engine& e = *page.stage.engine;
  const pw::Vec2 at = page.frontEnd.toPage(pw::touchPoint(page.stage.obj("play")));
  EXPECT_GT(at.x, 0);
  EXPECT_LT(at.x, 1280);
  page.frontEnd.pointer(at.x, at.y, true);
  page.frontEnd.pointer(at.x, at.y, false);  // both between two frames
  page.loop->frame();
  EXPECT_TRUE(e.input().pressedThisFrame);
  const pw::Vec2 want = pw::touchPoint(page.stage.obj("play"));
  EXPECT_NEAR(e.input().pointer.x, want.x, 1e-3);
  EXPECT_NEAR(e.input().pointer.y, want.y, 1e-3);
  page.loop->frame();
  EXPECT_TRUE(e.input().releasedThisFrame);
}

TEST(WebFrontEnd, KeysReachTheFocusOneAFrame) {
  Page page(1280, 720, 1);
  page.stage.engine->prefs().setInt("FirstTimeGamePlay", 1);
  page.stage.engine->loadSceneNow("Scene1");
  for (int i = 0; i < 3 * 60; ++i) page.loop->frame();  // the menu's buttons in place
  page.frontEnd.key("Tab");
  page.frontEnd.key("Tab");
  page.loop->frame();
  const auto first = page.stage.engine->focus().focusedName(*page.stage.engine);
  page.loop->frame();
  const auto second = page.stage.engine->focus().focusedName(*page.stage.engine);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second) << "the second Tab a frame later";
}

// A game controller's button is a key as it goes down, not while it is held; each pad on
// its own.
TEST(WebFrontEnd, APadsButtonIsTheDesktopControllersKeyOnceAsItGoesDown) {
  constexpr std::uint32_t A = 1u << 0, B = 1u << 1, X = 1u << 2, Up = 1u << 12, Down = 1u << 13,
                          Left = 1u << 14, Right = 1u << 15;
  struct Read {
    int pad;
    std::uint32_t held;
    std::vector<std::string> keys;
  };
  const Read reads[] = {
      {0, A, {"Return"}},
      {0, A, {}},  // still held
      {0, A | Right, {"Right"}},
      {0, 0, {}},
      {0, A, {"Return"}},  // pressed again
      {1, A, {"Return"}},  // another pad
      {0, A | X, {}},      // a button the game does not answer
      {0, B | Up | Down | Left, {"Cancel", "Up", "Down", "Left"}},
      {pw::web::GamePads::kPads, A, {}},
      {-1, A, {}},
  };
  pw::web::WebFrontEnd frontEnd{{}};
  for (const Read& r : reads) {
    frontEnd.pad(r.pad, r.held);
    std::vector<std::string> keys;
    for (pw::Input in; frontEnd.readInput(in) && !in.key.empty(); in.key.clear())
      keys.push_back(in.key);  // one a frame
    EXPECT_EQ(keys, r.keys) << "pad " << r.pad << " holding " << r.held;
  }
}

TEST(WebFrontEnd, TheDrawingFitsThePictureIntoAnyCanvasWithABorder) {
  struct Case {
    int w, h;
    float x, y, pw, ph;  // the picture's rectangle in the header
  };
  for (const Case c : {Case{1280, 720, 0, 0, 1280, 720}, Case{1024, 768, 0, 84, 1024, 600},
                       Case{2000, 720, 360, 0, 1280, 720}}) {
    Page page(c.w, c.h, 1);
    const std::vector<float>& f = page.commands();
    ASSERT_GE(f.size(), std::size_t(pw::web::kHeader));
    EXPECT_EQ(f[2], c.x) << c.w << "x" << c.h;
    EXPECT_EQ(f[3], c.y) << c.w << "x" << c.h;
    EXPECT_EQ(f[4], c.pw) << c.w << "x" << c.h;
    EXPECT_EQ(f[5], c.ph) << c.w << "x" << c.h;
    const std::size_t n = std::size_t(f[0]);
    ASSERT_EQ(f.size(), pw::web::kHeader + n * pw::web::kStride);
    ASSERT_GT(n, 10u);
    // Every picture names a file the page can read, at a size it can make.
    for (std::size_t i = 0; i < n; ++i) {
      const float* cmd = &f[pw::web::kHeader + i * pw::web::kStride];
      if (cmd[0] != float(pw::web::PageOp::picture)) continue;
      EXPECT_TRUE(std::filesystem::exists(page.frontEnd.drawing().name(int(cmd[1]))));
      EXPECT_GE(cmd[16], 4);
      EXPECT_GE(cmd[17], 4);
    }
  }
}

TEST(WebFrontEnd, TheMenuIsHeardThroughTheGamesMixerAndMutedIsSilent) {
  Page page(1280, 720, 1);
  page.frontEnd.enableSound();
  float loudest = 0;
  for (int i = 0; i < 240; ++i) {  // a frame's worth of sound a frame; a tap sounds at 3 s
    if (i == 180) {
      const pw::Vec2 at = page.frontEnd.toPage(pw::touchPoint(page.stage.obj("privacyOk")));
      page.frontEnd.pointer(at.x, at.y, true);
      page.frontEnd.pointer(at.x, at.y, false);
    }
    page.loop->frame();
    const std::vector<float>* sound = page.frontEnd.mix(735);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->size(), 2u * 735);
    for (float v : *sound) loudest = std::max(loudest, std::abs(v));
  }
  EXPECT_GT(loudest, 0.01f);
  EXPECT_LE(loudest, 1.0f);
  page.stage.engine->device().mute = true;
  page.loop->frame();
  EXPECT_EQ(page.frontEnd.mix(735), nullptr);
}

// The page's spare time between frames makes the clips ahead (the music's measuring pass)
// beside the frames' own share: an idle moment of none begins nothing, and enough of them
// make every clip the menu asked for, however the time is cut.
TEST(WebFrontEnd, TheSpareTimeBetweenFramesMakesTheClipsAhead) {
  Page page(1280, 720, 1);
  EXPECT_FALSE(page.frontEnd.makeSoundAhead(50));  // no sound yet: nothing to make
  page.frontEnd.enableSound();
  page.loop->frame();  // 160 s of music are not measured in one frame's share
  EXPECT_TRUE(page.frontEnd.makeSoundAhead(0));
  int calls = 0;
  while (page.frontEnd.makeSoundAhead(5)) ASSERT_LT(++calls, 5000);
  EXPECT_GT(calls, 0);
  page.loop->frame();
  EXPECT_FALSE(page.frontEnd.makeSoundAhead(5));
}

// A browser's storage under one key, as two tabs of the game share it.
struct Storage {
  std::optional<std::string> text;
  int writes = 0;
  std::string failure;  // what the next writes fail with (a full storage)
  std::unique_ptr<pw::SettingsStorage> open() {
    return std::make_unique<pw::web::BrowserSettings>(
        pw::web::BrowserSettings::Store{[this] { return text; },
                                        [this](const std::string& t) {
                                          if (!failure.empty()) return failure;
                                          text = t, ++writes;
                                          return std::string();
                                        }});
  }
};

TEST(BrowserSettings, EachChangeIsOneWholeTextMergedWithWhatAnotherTabStored) {
  Storage storage;
  pw::Prefs first(storage.open()), second(storage.open());
  ASSERT_TRUE(first.setInt("FirstTimeGamePlay", 1));
  EXPECT_EQ(storage.writes, 1);
  EXPECT_EQ(pw::parseSettings(*storage.text), (pw::SettingsValues{{"FirstTimeGamePlay", 1}}));
  ASSERT_TRUE(second.setInt("Mute", 1));  // keeps the first tab's change
  EXPECT_EQ(pw::parseSettings(*storage.text),
            (pw::SettingsValues{{"FirstTimeGamePlay", 1}, {"Mute", 1}}));
  EXPECT_EQ(pw::Prefs(storage.open()).getInt("FirstTimeGamePlay"), 1) << "a reload reads it";
}

TEST(BrowserSettings, ADamagedTextStartsFreshAndAFailedWriteKeepsTheValueInUse) {
  Storage storage;
  storage.text = "pedalworks-settings 1\nMute 1\n";  // cut short: no end line
  pw::Prefs prefs(storage.open());
  EXPECT_EQ(prefs.getInt("Mute"), 0);
  ASSERT_TRUE(prefs.setInt("NoMusic", 1));
  EXPECT_EQ(pw::parseSettings(*storage.text), (pw::SettingsValues{{"NoMusic", 1}}));
  storage.failure = "QuotaExceededError";
  EXPECT_FALSE(prefs.setInt("Kiosk", 1));
  EXPECT_EQ(prefs.getInt("Kiosk"), 0);
  EXPECT_NE(prefs.writeError().find("QuotaExceededError"), std::string::npos);
  EXPECT_EQ(pw::parseSettings(*storage.text), (pw::SettingsValues{{"NoMusic", 1}}));
}

}  // namespace
