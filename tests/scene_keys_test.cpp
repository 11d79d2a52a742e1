// Scene data keys: a misspelt key stops the load and names its file and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture.h"
#include "platform/scene/scene_data_error.h"
#include "recorder.h"

namespace {

// Turns the outcome of a load into text that can be compared: the error's message, or "loaded"
// when nothing was thrown. Just SceneDataError is caught, so an exception of another type escapes
// and fails the test.
std::string loadError(pw::Engine& e, const std::string& scene) {
  try {
    e.loadSceneNow(scene);
  } catch (const pw::SceneDataError& err) {
    return err.what();
  }
  return "loaded";
}

// Each case is written out as Test.json and loaded, and the message must hold the file, the place
// and the reason together. The kits stay the same throughout.
TEST(SceneKeys, AMisspeltKeyNamesItsFileAndPlace) {
  struct Case {
    const char* scene;
    const char* file;  // the file the message names
    // Array positions count from zero, so /objects/1/positon is the second object, the one named
    // "b".
    const char* place;
    const char* what;
  };
  const Case cases[] = {
      {R"({"scen": "T", "objects": []})", "Test.json", "/scen", R"(unknown key "scen")"},
      {R"({"objects": [{"name": "a"}, {"name": "b", "positon": [1, 2]}]})", "Test.json",
       "/objects/1/positon", R"(unknown key "positon")"},
      {R"({"objects": [{"name": "a", "children": [{"name": "b", "scael": [2, 2]}]}]})", "Test.json",
       "/objects/0/children/0/scael", R"(unknown key "scael")"},
      {R"({"objects": [{"name": "a", "sprite": {"name": "next", "tnit": [1, 0, 0]}}]})",
       "Test.json", "/objects/0/sprite/tnit", R"(unknown key "tnit")"},
      {R"({"objects": [{"name": "a", "collider": {"size": [1, 1], "triger": true}}]})", "Test.json",
       "/objects/0/collider/triger", R"(unknown key "triger")"},
      {R"({"objects": [{"name": "a", "animation": {"clips": {"run": {"frames": ["f"], "lop": true}}}}]})",
       "Test.json", "/objects/0/animation/clips/run/lop", R"(unknown key "lop")"},
      {R"({"objects": [{"name": "a", "behaviours": [{"class": "Recorder", "feilds": {}}]}]})",
       "Test.json", "/objects/0/behaviours/0/feilds", R"(unknown key "feilds")"},
      // A misspelling of a required key is reported as itself, not as the key missing.
      {R"({"objects": [{"nmae": "a"}]})", "Test.json", "/objects/0/nmae", R"(unknown key "nmae")"},
      // The place is a JSON pointer: "/" and "~" in a key are escaped.
      {R"({"objects": [{"name": "a", "pos/it~ion": [1, 2]}]})", "Test.json",
       "/objects/0/pos~1it~0ion", R"(unknown key "pos/it~ion")"},
      {R"({"include": [{"file": "kit/one.json", "whith": {}}], "objects": []})", "Test.json",
       "/include/0/whith", R"(unknown key "whith")"},
      // In an included file: that file, and the place in it rather than in the merged list.
      {R"({"include": ["kit/one.json", "kit/typo.json"], "objects": []})", "kit/typo.json",
       "/objects/0/positon", R"(unknown key "positon")"},
      {R"({"include": ["kit/one.json", "kit/typo_behaviour.json"], "objects": []})",
       "kit/typo_behaviour.json", "/objects/0/behaviours/0/feilds", R"(unknown key "feilds")"},
      {R"({"include": ["kit/nested.json"], "objects": []})", "kit/typo.json", "/objects/0/positon",
       R"(unknown key "positon")"},
      {R"({"include": ["kit/typo_top.json"], "objects": []})", "kit/typo_top.json", "/colection",
       R"(unknown key "colection")"},
      {R"({"scene": 3, "objects": []})", "Test.json", "/scene", "expected a string"},
  };
  pwtest::Stage stage;
  // Some cases attach a Recorder. Registering it makes the class a known one, which leaves the
  // misspelt key as the single mistake in those cases.
  stage.registry.add<pwtest::Recorder>();
  stage.write("kit/one.json", R"({"objects": [{"name": "one"}]})");
  stage.write("kit/typo.json", R"({"objects": [{"name": "t", "positon": [1, 2]}]})");
  stage.write(
      "kit/typo_behaviour.json",
      R"({"objects": [{"name": "t", "behaviours": [{"class": "Recorder", "feilds": {}}]}]})");
  // The inner include is written from the stage's root, as "kit/typo.json", although this file
  // lies in kit itself. Its error must name typo.json, the file two includes down, and not this
  // one.
  stage.write("kit/nested.json", R"({"include": ["kit/typo.json"], "objects": [{"name": "n"}]})");
  stage.write("kit/typo_top.json", R"({"colection": "common", "objects": []})");
  pw::Engine& e = stage.start("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The same file is overwritten for each case and loaded by the same engine. This relies on the
    // loader reading the file afresh each time and on the engine still loading after a failed
    // attempt.
    stage.write("Test.json", c.scene);
    const std::string want = (stage.root / c.file).string() + " at " + c.place + ": " + c.what;
    // A substring search lets the message carry more text around the expected part. The scene is
    // loaded a second time for the printout, but just when the check fails, since the streamed
    // values are not evaluated otherwise.
    EXPECT_NE(loadError(e, "Test").find(want), std::string::npos)
        << "got: " << loadError(e, "Test") << "\nwanted: " << want;
  }
}

// One scene and its kits use the keys together with their alternative forms, so a key the loader
// refuses shows up as its error text in place of "loaded".
TEST(SceneKeys, EveryDocumentedKeyLoads) {
  pwtest::Stage stage;
  stage.registry.add<pwtest::Recorder>();
  // A placeholder is a name with an optional fallback after the colon. "tag" and "at" have one and
  // are not given by the including scene, while "target" has none and must come from "with".
  stage.write("kit/panel.json", R"({"scene": "panel", "collection": "common", "objects": [
    {"name": "panel", "tag": "${tag:spare}", "position": "${at:[1, 2]}",
     "behaviours": [{"class": "TouchButton",
      "fields": {"TouchDown": "down", "TouchUp": "up", "targetObject": "${target}"}}]}]})");
  stage.write("kit/plain.json", R"({"objects": [{"name": "plain"}]})");
  // Several keys appear in both a short and a long form: an include as a path or an object, a
  // rotation as one number or three, a collider as true or an object, a behaviour as a bare class
  // name or an object.
  stage.write("Test.json", R"({
    "scene": "Test",
    "collection": "common",
    "include": ["kit/plain.json", {"file": "kit/panel.json", "with": {"target": "box"}}],
    "objects": [
      {"name": "box", "active": true, "tag": "crate", "keep": false,
       "position": [1, 2, 3], "scale": [2, 2], "rotation": [0, 0, 45],
       "sprite": {"collection": "common", "name": "next", "tint": [1, 1, 1, 1], "order": 4,
                  "mask": false, "reveal": false, "maskGroup": "g"},
       "collider": {"size": [1, 1, 0.2], "center": [0, 0, 0], "trigger": true},
       "audio": {"clip": "click", "loop": false, "volume": 0.5, "playOnAwake": false},
       "particles": {"preset": "star burst", "order": 150, "playOnAwake": false},
       "animation": {"clips": {"run": {"frames": ["next"], "fps": 12, "loop": true}},
                     "default": "run", "play": false},
       "behaviours": ["Recorder"],
       "children": [
         {"name": "bar", "rotation": 10, "collider": true,
          "fill": {"amount": 0.5, "size": [5, 0.6], "color": [0, 1, 0], "back": [0, 0, 0, 0.5]},
          "text": {"text": "00:50", "size": 0.5, "color": [0.2, 0.2, 0.3, 1]}},
         {"name": "sky", "material": {"name": "sky", "texture": "clouds", "size": [10.24, 6],
                                      "offset": [0, 0]}},
         {"name": "eye", "camera": {"halfHeight": 5}}]}]})");
  pw::Engine& e = stage.start("");
  // This must stop the test on failure, because the lines below dereference objects that exist
  // only after a successful load.
  ASSERT_EQ(loadError(e, "Test"), "loaded");
  for (const char* name : {"plain", "panel", "box", "bar", "sky", "eye"})
    EXPECT_NE(e.find(name), nullptr) << name;
  EXPECT_EQ(e.find("panel")->behaviours()[0]->buttonInfo()->target, "box");
  // Not given under "with": the fallbacks, text and a list.
  EXPECT_EQ(e.find("panel")->tag(), "spare");
  // The fallback "[1, 2]" has to arrive as a list of numbers for y to be 2; kept as text it could
  // not give a position.
  EXPECT_EQ(e.find("panel")->localPosition.y, 2);
}

// The game's own scenes, each with its kits, use no key the loader does not read.
TEST(SceneKeys, EveryGameSceneLoads) {
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& e = stage.start("");
  int scenes = 0;
  // The iterator does not go into subfolders, so a file there is loaded only when a scene includes
  // it.
  for (const auto& entry : std::filesystem::directory_iterator(stage.root)) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    // The scenes follow one another in a single engine, in whatever order the directory yields
    // them, so each must load no matter which came before.
    EXPECT_EQ(loadError(e, entry.path().stem().string()), "loaded");
  }
  // Guards against an empty or wrong folder, where the loop would check nothing and the test would
  // still pass.
  EXPECT_GT(scenes, 10);
}

}  // namespace
