// The pictures asked for ahead of a scene are the ones its objects show once it has opened.
#include "platform/picture/scene_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>

#include "fixture.h"
#include "frame/scene_list.h"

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

}  // namespace
