// Which clips a scene's data names, so that they are made before it plays them.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "platform/sound/played_sounds.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PW_SOURCE_DIR) / "scenes" / "sounds";

// The comparison is exact, so a clip left out, an extra one or a repeat fails. "click" is named by
// two objects and expected once, and the list is sorted first so that the order of discovery does
// not matter.
TEST(SceneClips, EveryClipTheSceneOrItsKitsNameAndNothingElse) {
  pwtest::Stage stage;
  stage.write("kit/k.json",
              R"({"objects": [{"name": "tasksound", "audio": {"clip": "fanfare"}}]})");
  // Names come from both an audio block and a behaviour's field, while the sign's text must not be
  // taken for a clip.
  stage.write("A.json", R"({"include": ["kit/k.json"], "objects": [
    {"name": "frezesound", "audio": {"clip": "hiss", "loop": true}},
    {"name": "btn", "behaviours": [{"class": "TouchButton", "fields": {"buttonDownSound": "click"}}]},
    {"name": "again", "audio": {"clip": "click"}},
    {"name": "sign", "text": {"text": "no-such-clip"}}]})");
  const pw::SoundBank bank(kSounds);
  std::vector<std::string> clips = pw::sceneClips(stage.root, "A", bank);
  std::sort(clips.begin(), clips.end());
  EXPECT_EQ(clips, (std::vector<std::string>{"click", "fanfare", "hiss"}));
  // A scene with no file gives an empty list, not an exception.
  EXPECT_TRUE(pw::sceneClips(stage.root, "NoSuchScene", bank).empty());
}

}  // namespace
