// The pictures asked for ahead of a scene are the ones its objects show once it has opened.
#include "platform/picture/scene_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>

#include "fixture.h"
#include "frame/scene_list.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/picture_sizing.h"
#include "platform/picture/pixels.h"

namespace {

using Names = std::set<std::string>;

// What the opened scene's own objects show (objects kept from before are not its own).
Names shown(const pw::Engine& e, const std::unordered_set<pw::ObjectId>& before) {
  Names out;
  for (pw::ObjectId id : e.world().order()) {
    const pw::SceneObject* o = e.get(id);
    if (!o || before.count(id)) continue;
    if (o->sprite && !o->sprite->mask && !o->sprite->name.empty()) out.insert(o->sprite->name);
    if (o->animation)
      for (const auto& [name, clip] : o->animation->clips)
        out.insert(clip.frames.begin(), clip.frames.end());
    if (o->material && !o->material->texture.empty()) out.insert(o->material->texture);
  }
  return out;
}

TEST(ScenePictures, EveryScenesListIsWhatItsObjectsShowWhenItOpens) {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& e = stage.start("");
  std::vector<std::string> scenes = pedalworks::sceneList();
  scenes.push_back("loading");
  for (const std::string& scene : scenes) {
    Names asked;
    for (const pw::ScenePicture& p : pw::scenePictures(e, scene, 125)) {
      ASSERT_NE(p.collection, nullptr);
      ASSERT_NE(p.info, nullptr);
      asked.insert(p.info->name);
    }
    const auto order = e.world().order();
    const std::unordered_set<pw::ObjectId> before(order.begin(), order.end());
    e.loadSceneNow(scene);
    EXPECT_EQ(asked, shown(e, before)) << scene;
  }
}

// Pictures of objects hidden when a scene opens are made once it has opened, behind what its
// first frames draw: none of those frames may need one of them. (A menu that comes back
// while the privacy popup was never accepted shows the popup at once, and waits for it.)
TEST(ScenePictures, NothingTheFirstFramesDrawIsLeftUntilTheSceneOpens) {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& e = stage.start("");
  e.prefs().setInt("FirstTimeGamePlay", 1);
  e.loadSceneNow("Scene1");  // the menu after this one is the menu coming back
  std::vector<std::string> scenes = pedalworks::sceneList();
  scenes.push_back("loading");
  for (const std::string& scene : scenes) {
    std::set<std::pair<std::string, bool>> ahead;  // name, hidden
    for (const pw::ScenePicture& p : pw::scenePictures(e, scene, 125))
      ahead.insert({p.info->name, p.hidden});
    e.loadSceneNow(scene);
    for (int frame = 0; frame < 10; ++frame) {
      e.step(1.0 / 60);
      for (const pw::DrawItem& item : pw::buildDrawList(e, {}).items) {
        const pw::SpriteCollection* c = nullptr;
        const pw::SpriteInfo* info = nullptr;
        pw::Vec2 px;
        if (item.kind == pw::DrawItem::Kind::particle ||
            !pw::pictureArea(e, item, pw::viewFor(e, 1280, 720), c, info, px))
          continue;
        EXPECT_TRUE(ahead.count({info->name, false}) || !ahead.count({info->name, true}))
            << scene << " draws " << info->name << " on frame " << frame;
      }
    }
  }
}

// A backdrop larger than the screen is made ahead for the part its scene's first frame shows
// (at 1280 x 720 and on a taller screen), or whole where that frame shows all of it: the
// first frame never has to make it again.
TEST(ScenePictures, ABackdropsPartMadeAheadIsWhatTheFirstFrameShows) {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& e = stage.start("");
  e.loadSceneNow("Scene1");  // the menu after this one is the menu coming back
  int parts = 0;
  for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}}) {
    for (const std::string& scene : pedalworks::sceneList()) {
      const std::vector<pw::ScenePicture> ahead = pw::scenePictures(
          e, scene, pw::viewFor(e, w, h).pixelsPerUnit(), w, h);  // the painter's own view
      e.loadSceneNow(scene);
      e.step(1.0 / 60);
      const pw::View view = pw::viewFor(e, w, h);
      for (const pw::DrawItem& item : pw::buildDrawList(e, {}).items) {
        const pw::SpriteCollection* c = nullptr;
        const pw::SpriteInfo* info = nullptr;
        pw::Vec2 px;
        if (!pw::pictureArea(e, item, view, c, info, px) ||
            !pw::coversPicture(e, item, c, *info, view))
          continue;
        const int pw = pw::roundPixels(px.x), ph = pw::roundPixels(px.y);
        const auto shown = pw::shownPart(*item.object, *info, view, pw, ph);
        const auto made = std::find_if(ahead.begin(), ahead.end(), [&](const pw::ScenePicture& p) {
          return p.info == info && pw::roundPixels(p.pixels.x) == pw &&
                 pw::roundPixels(p.pixels.y) == ph;
        });
        ASSERT_NE(made, ahead.end()) << scene << " " << info->name;
        EXPECT_EQ(made->part.has_value(), shown.has_value()) << scene << " " << info->name;
        if (made->part && shown) {
          EXPECT_TRUE(pw::contains(*made->part, *shown)) << scene << " " << info->name;
          ++parts;
        }
      }
    }
  }
  EXPECT_GT(parts, 0);
}

}  // namespace
