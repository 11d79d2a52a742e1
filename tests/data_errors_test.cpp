// Scene data, kits, sprite manifests, pictures and sound recipes come from outside the
// program: whatever they hold, loading ends in one SceneDataError naming the file and the
// place, never in a crash, a hang or an invisible sprite.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "fixture.h"
#include "platform/scene/scene_data_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/sound/sound_bank.h"

namespace {

// Builds the deep and long inputs below. It gives an empty string for n = 0; n must not be
// negative, because it is multiplied into an unsigned size for the reserve.
std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A chain of n objects, each the only child of the one before.
std::string chain(int n) {
  // Each link costs two levels of JSON, its own object and its children list, and the innermost
  // one has an empty list. The closers "]}" come after all the openers, so the text is valid JSON
  // at whatever length.
  return repeat(R"({"name": "link", "position": [0.1, 0], "children": [)", n) + repeat("]}", n);
}

// The argument is the inside of the objects list, without brackets: one object, or several with
// commas between them. It is pasted in unchecked, so a case can pass numbers that no valid scene
// holds.
std::string scene(const std::string& objects) {
  return R"({"scene": "Bad", "objects": [)" + objects + "]}";
}

// A small scene folder with one sprite collection and one sound, the way the game's is laid
// out, so that names of pictures and clips are checked.
struct DataStage : pwtest::Stage {
  // Everything written here is valid, and each case then overwrites or removes just the piece it
  // is about. A message can therefore come only from that piece.
  DataStage() {
    // "ring" has no file entry, so its picture is looked for under the sprite's own name,
    // ring.svg. The missing picture case relies on this, and its place is the sprite itself,
    // /sprites/1, since there is no file field to point at.
    write("sprites/pics/manifest.json", R"({"collection": "pics", "sprites": [
      {"name": "dot", "id": 1, "file": "dot.svg", "size": [1, 1]},
      {"name": "ring", "id": 2}]})");
    write("sprites/pics/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"/>)");
    // An XML declaration and a comment stand before the root element here, so the check for an SVG
    // document has to look past them. dot.svg covers the bare form.
    write("sprites/pics/ring.svg",
          "<?xml version=\"1.0\"?>\n<!-- a ring -->\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    write("sounds/click.txt", "tone dur=0.1\n");
  }
  // The message of loading the engine and the scene "Bad", or "loaded".
  std::string load() {
    // Only SceneDataError is turned into text. An exception of another type passes through and
    // fails the test, which is how a stray parser or file system error would show up.
    try {
      // The engine of an earlier load is dropped before the new one is built, so each call reads
      // the folder from the beginning.
      engine.reset();
      start("Bad");
    } catch (const pw::SceneDataError& e) {
      return e.what();
    }
    return "loaded";
  }
};

// Each case spoils one file of a good folder, loads it and compares the message in parts: the
// file, the place in it, and the reason.
TEST(DataErrors, EveryBadInputNamesItsFileAndPlace) {
  struct Case {
    const char* what;
    std::function<void(DataStage&)> write;
    const char* file;   // relative to the scene folder
    const char* place;  // what follows "FILE at "
    const char* says;
  };
  const Case cases[] = {
      {"a number beyond a double in a scene",
       [](DataStage& s) { s.write("Bad.json", scene(R"({"name": "a", "position": [1, 1e400]})")); },
       "Bad.json", "/objects/0/position/1, line 1 column", "1e400 is out of range"},
      {"a number beyond a double in a kit",
       [](DataStage& s) {
         // The scene that includes the kit is valid, so the message must name the kit and a path
         // counted from the kit's own root, not from the scene's.
         s.write("kit/k.json", R"({"objects": [{"name": "k", "scale": [2, 2e999]}]})");
         s.write("Bad.json", R"({"include": ["kit/k.json"], "objects": []})");
       },
       "kit/k.json", "/objects/0/scale/1", "out of range"},
      {"a number beyond a double in a manifest",
       [](DataStage& s) {
         s.write("sprites/pics/manifest.json",
                 R"({"sprites": [{"name": "dot", "id": 1, "size": [1e400, 1]}]})");
       },
       "sprites/pics/manifest.json", "/sprites/0/size/0", "out of range"},
      {"a float field beyond a float",
       [](DataStage& s) { s.write("Bad.json", scene(R"({"name": "a", "scale": [1e300, 1]})")); },
       "Bad.json", "/objects/0/scale/0", "out of range"},
      {"a sprite order beyond an int",
       [](DataStage& s) {
         // 1e300 is a fine double, so the parser accepts it and the refusal must come from the
         // conversion to int. The reason is therefore "whole number", not "out of range" as for
         // 1e400.
         s.write("Bad.json", scene(R"({"name": "a", "sprite": {"name": "dot", "order": 1e300}})"));
       },
       "Bad.json", "/objects/0/sprite/order", "whole number"},
      {"an integer behaviour field beyond an int",
       [](DataStage& s) {
         s.write("Bad.json", scene(R"({"name": "a", "behaviours": [{"class": "TouchButton",
           "fields": {"ObjectNumber": 1e300}}]})"));
       },
       "Bad.json", "/objects/0/behaviours/0/fields/ObjectNumber", "whole number"},
      {"a button number with a fraction",
       [](DataStage& s) {
         s.write("Bad.json", scene(R"({"name": "a", "behaviours": [{"class": "TouchButton",
           "fields": {"ObjectNumber": 2.7}}]})"));
       },
       "Bad.json", "/objects/0/behaviours/0/fields/ObjectNumber", "whole number"},
      {"a sorting order with a fraction",
       [](DataStage& s) {
         s.write("Bad.json", scene(R"({"name": "a", "sprite": {"name": "dot", "order": 0.5}})"));
       },
       "Bad.json", "/objects/0/sprite/order", "whole number"},
      {"a text of 10 million letters",
       [](DataStage& s) {
         // The raw string is left open inside the text value and closed after the letters. The
         // length limit is on the text's bytes, far below the 16 MB limit on the file, so this
         // file is read and parsed before it is refused.
         s.write("Bad.json", scene(R"({"name": "a", "text": {"text": ")" +
                                   std::string(10'000'000, 'W') + R"("}})"));
       },
       "Bad.json", "/objects/0/text/text", "longer than 1024 bytes"},
      {"a manifest's collection that is a number",
       [](DataStage& s) {
         s.write("sprites/pics/manifest.json", R"({"collection": 5, "sprites": []})");
       },
       "sprites/pics/manifest.json", "/collection", "expected a string"},
      {"a sprite's file that is a number",
       [](DataStage& s) {
         s.write("sprites/pics/manifest.json",
                 R"({"sprites": [{"name": "dot", "id": 1, "file": 7}]})");
       },
       "sprites/pics/manifest.json", "/sprites/0/file", "expected a string"},
      {"a manifest that is a list",
       [](DataStage& s) { s.write("sprites/pics/manifest.json", "[]"); },
       "sprites/pics/manifest.json", "/", "a manifest is an object"},
      {"a collection folder without its manifest",
       [](DataStage& s) { s.write("sprites/empty/readme.txt", ""); }, "sprites/empty/manifest.json",
       "", "no such file"},
      {"a missing picture",
       [](DataStage& s) { std::filesystem::remove(s.root / "sprites/pics/ring.svg"); },
       "sprites/pics/manifest.json", "/sprites/1", "ring.svg of sprite \"ring\" is missing"},
      {"a picture that is not an SVG",
       [](DataStage& s) { s.write("sprites/pics/dot.svg", "\x89PNG\r\n"); },
       "sprites/pics/manifest.json", "/sprites/0/file", "is not an SVG document"},
      {"a sprite name the collection lacks",
       [](DataStage& s) {
         // The first object names a sprite that exists, so index 1 in the place shows that the
         // objects are checked one by one. Neither sprite names a collection; the one at the top
         // of the scene applies.
         s.write("Bad.json", R"({"collection": "pics", "objects": [
           {"name": "a", "sprite": {"name": "dot"}}, {"name": "b", "sprite": {"name": "x"}}]})");
       },
       "Bad.json", "/objects/1/sprite/name", "no sprite \"x\" in collection \"pics\""},
      {"an animation frame the collection lacks",
       [](DataStage& s) {
         // "dot" exists and "nope" does not, so the place has to end in frame 1. Here the
         // collection is named by the sprite, and the animation's frames are looked up in it too.
         s.write("Bad.json", scene(R"({"name": "a", "sprite": {"collection": "pics", "name": "dot"},
           "animation": {"clips": {"run": {"frames": ["dot", "nope"]}}}})"));
       },
       "Bad.json", "/objects/0/animation/clips/run/frames/1", "no sprite \"nope\""},
      {"a clip without a recipe",
       [](DataStage& s) {
         s.write("Bad.json", scene(R"({"name": "a", "audio": {"clip": "klick"}})"));
       },
       "Bad.json", "/objects/0/audio/clip", "no sound \"klick\""},
      {"a recipe that does not parse",
       [](DataStage& s) {
         // The first line is a correct tone, so the error must carry the number of the second. The
         // recipe is named, not the scene that plays it.
         s.write("sounds/buzz.txt", "tone dur=0.1\ntone wave=kazoo\n");
         s.write("Bad.json", scene(R"({"name": "a", "audio": {"clip": "buzz"}})"));
       },
       "sounds/buzz.txt", "line 2", "unknown wave \"kazoo\""},
      {"an empty recipe",
       [](DataStage& s) {
         // A recipe of nothing but a comment parses without error yet has nothing to play. No
         // single line is to blame, so the place is empty.
         s.write("sounds/buzz.txt", "# to be made\n");
         s.write("Bad.json", scene(R"({"name": "a", "audio": {"clip": "buzz"}})"));
       },
       "sounds/buzz.txt", "", "no sound in it"},
      {"JSON nested 100,000 levels deep in a scene",
       [](DataStage& s) {
         // The depth limit must stop this before anything recurses through all 100,000 levels,
         // which could exhaust the stack. The expected place is only the beginning of the path.
         s.write("Bad.json", scene(R"({"name": "a", "tag": )" + repeat("[", 100000) +
                                   repeat("]", 100000) + "}"));
       },
       "Bad.json", "/objects/0/tag/0/0/0", "nested deeper than 64 levels"},
      {"a kit nested 100,000 levels deep",
       [](DataStage& s) {
         s.write("kit/k.json", "{\"objects\": " + repeat("[", 100000) + repeat("]", 100000) + "}");
         s.write("Bad.json", R"({"include": ["kit/k.json"], "objects": []})");
       },
       "kit/k.json", "/objects/0/0/0", "nested deeper than 64 levels"},
      {"a chain of 100,000 children",
       [](DataStage& s) { s.write("Bad.json", scene(chain(100000))); }, "Bad.json",
       "/objects/0/children/0/children/0", "nested deeper than 64 levels"},
      {"JSON that does not parse",
       [](DataStage& s) { s.write("Bad.json", "{\"objects\": [\n  {\"name\": }\n]}"); }, "Bad.json",
       "line 2 column", "not valid JSON"},
      {"a scene file beyond 16 MB",
       [](DataStage& s) {
         // Blanks after the closing brace are legal JSON, so the size alone can be the reason for
         // refusing this file.
         s.write("Bad.json", scene(R"({"name": "a"})") + std::string((16 << 20) + 1, ' '));
       },
       "Bad.json", "", "larger than 16 MB"},
      {"a kit that is a pipe, not a file",
       [](DataStage& s) {
         // mkfifo does not create parent folders, so the kit folder has to exist first.
         std::filesystem::create_directories(s.root / "kit");
         // Opening a pipe for reading waits until somebody writes to it, and here nobody does. The
         // loader must look at the kind of file before it opens it, or this case hangs instead of
         // failing.
         ASSERT_EQ(mkfifo((s.root / "kit/k.json").c_str(), 0600), 0);
         s.write("Bad.json", R"({"include": ["kit/k.json"], "objects": []})");
       },
       "kit/k.json", "", "not a regular file"},
      {"more included files than a scene may have",
       [](DataStage& s) {
         s.write("kit/k.json", R"({"objects": []})");
         // 64 entries with commas plus a last one without make 65, numbered 0 to 64, so the first
         // one too many is /include/64. The same kit is named each time: entries count, not
         // different files.
         s.write("Bad.json", R"({"include": [)" + repeat(R"("kit/k.json", )", 64) +
                                 R"("kit/k.json"], "objects": []})");
       },
       "Bad.json", "/include/64", "more than 64 included files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stage for each case keeps one case's broken files out of the next.
    DataStage stage;
    // This good scene uses a sprite and a sound, so the cases that spoil only a manifest or a
    // picture still have a scene to load. Cases about the scene itself overwrite it.
    stage.write("Bad.json", scene(R"({"name": "a", "sprite": {"collection": "pics", "name": "dot"},
      "audio": {"clip": "click"}})"));
    c.write(stage);
    const std::string message = stage.load();
    const std::string file = (stage.root / c.file).string();
    // An empty place means the file as a whole is at fault, and the message then reads "FILE:
    // reason". Otherwise it begins with "FILE at PLACE", for example ".../Bad.json at
    // /objects/0/scale/0".
    const std::string head = *c.place ? file + " at " + c.place : file + ": ";
    EXPECT_EQ(message.rfind(head, 0), 0u) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // The message has to fit on one line even when the input has line breaks or the parser's own
    // message does.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(DataErrors, NestingUpToTheLimitIsRead) {
  DataStage stage;
  // Bare nested lists are enough here, because readDataFile checks the depth but not whether the
  // data is a scene.
  stage.write("deep.json", repeat("[", pw::kMaxDataDepth) + repeat("]", pw::kMaxDataDepth));
  stage.write("deeper.json",
              repeat("[", pw::kMaxDataDepth + 1) + repeat("]", pw::kMaxDataDepth + 1));
  EXPECT_NO_THROW(pw::readDataFile(stage.root / "deep.json"));
  EXPECT_THROW(pw::readDataFile(stage.root / "deeper.json"), pw::SceneDataError);

  // Thirty objects deep is as far as 64 levels of JSON go, and loads.
  stage.write("Bad.json", scene(chain(31)));
  // The root is level 1 and the objects list level 2, so link k opens at level 2k + 1 and its
  // children list at 2k + 2. For k = 31 that list is level 64, the last one allowed.
  EXPECT_EQ(stage.load(), "loaded");
  int depth = 0;
  // All links have the same name, so the walk goes down by first children from the one that obj
  // finds. The count of 31 holds only if that is the outermost link.
  for (const pw::SceneObject* o = &stage.obj("link"); o;
       o = o->children().empty() ? nullptr : stage.engine->get(o->children()[0]))
    ++depth;
  EXPECT_EQ(depth, 31);
}

// Parents are joined after all objects exist: the tree, its order and its activity come out
// as written.
TEST(DataErrors, ObjectsKeepTheirTreeOrderAndActivity) {
  DataStage stage;
  // The two ways of being inactive are both here: g1 and g2 are active themselves under an
  // inactive parent, and g3 is inactive itself under an active one.
  stage.write("Bad.json", scene(R"({"name": "top", "keep": true, "children": [
      {"name": "c1", "active": false, "children": [{"name": "g1"}, {"name": "g2"}]},
      {"name": "c2", "children": [{"name": "g3", "active": false}]}]},
    {"name": "after"})"));
  ASSERT_EQ(stage.load(), "loaded");
  pw::Engine& e = *stage.engine;
  auto names = [&](const pw::SceneObject& o) {
    std::vector<std::string> out;
    for (pw::ObjectId c : o.children()) out.push_back(e.get(c)->name());
    return out;
  };
  EXPECT_EQ(names(stage.obj("top")), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(names(stage.obj("c1")), (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(stage.obj("g2").parent(), &stage.obj("c1"));
  EXPECT_EQ(stage.obj("after").parent(), nullptr);
  EXPECT_TRUE(stage.obj("top").kept());
  EXPECT_FALSE(stage.obj("g1").activeInHierarchy());
  EXPECT_TRUE(stage.obj("c2").activeInHierarchy());
  EXPECT_FALSE(stage.obj("g3").activeInHierarchy());
  // The world's order is depth first as written: a parent, then its whole subtree, then its next
  // sibling. Creating the objects level by level would give c1, c2, g1 instead.
  std::vector<std::string> order;
  for (pw::ObjectId id : e.world().order()) order.push_back(e.get(id)->name());
  EXPECT_EQ(order, (std::vector<std::string>{"top", "c1", "g1", "g2", "c2", "g3", "after"}));
}

// A scene that the game opens while it plays stops it with the message, without a crash;
// the frames after it do nothing.
TEST(DataErrors, ABadSceneLoadedDuringPlayEndsTheGameWithItsMessage) {
  // One scene fails on a number while its JSON is read, the other is sound JSON that names an
  // unknown sprite. Both must end the same way.
  for (const char* bad : {R"({"name": "a", "position": [1e400, 0]})",
                          R"({"name": "a", "sprite": {"collection": "pics", "name": "gone"}})"}) {
    DataStage stage;
    stage.write("Good.json", scene(R"({"name": "good"})"));
    stage.write("Bad.json", scene(bad));
    pw::Engine& e = stage.start("Good");
    stage.run(0.1);
    // The call itself does not throw. The failure is kept in fatalError and looked for after some
    // frames have run.
    e.loadScene("Bad");
    stage.run(0.1);
    ASSERT_TRUE(e.fatalError());
    // The place stops after the object's index, so it fits both scenes, whose full places differ.
    EXPECT_EQ(e.fatalError()->rfind((stage.root / "Bad.json").string() + " at /objects/0/", 0), 0u)
        << *e.fatalError();
    // Game time standing still over another 0.1 seconds shows that the frames after the error do
    // no work.
    const double t = e.clock().gameTime;
    stage.run(0.1);
    EXPECT_EQ(e.clock().gameTime, t);
  }
}

// At start the executable prints the one line and exits with 2; a recipe is checked there
// even when no scene names it.
TEST(DataErrors, TheGameStopsAtStartWithExitCodeTwo) {
  struct Case {
    std::function<void(DataStage&)> write;
    const char* says;
  };
  // No scene here names "hum", so its two cases pass only if all recipes are checked at start.
  const Case cases[] = {
      {[](DataStage& s) { s.write("sounds/hum.txt", "tone\nrepeat times=3\n"); },
       "sounds/hum.txt at line 2: repeat without end"},
      {[](DataStage& s) { s.write("sounds/hum.txt", ""); }, "sounds/hum.txt: no sound in it"},
      {[](DataStage& s) { s.write("sprites/pics/manifest.json", R"({"sprites": [{"name": 1}]})"); },
       "sprites/pics/manifest.json at /sprites/0: a sprite needs a \"name\""},
      {[](DataStage& s) { s.write("Bad.json", scene(R"({"name": "a", "rotation": -1e400})")); },
       "Bad.json at /objects/0/rotation"},
  };
  for (const Case& c : cases) {
    DataStage stage;
    stage.write("Bad.json", scene(R"({"name": "a"})"));
    c.write(stage);
    const auto err = stage.data / "err.txt";
    // Standard output is thrown away and the error stream goes to a file, so the line count below
    // covers only what was reported as an error.
    const std::string cmd = std::string(PW_BINARY) + " --headless --seconds 0.1 --scenes " +
                            stage.root.string() + " --scene Bad --data-dir " + stage.data.string() +
                            " > /dev/null 2> " + err.string();
    const int status = std::system(cmd.c_str());
    // The exit code has a meaning only if the process ended normally, so this has to hold before
    // it is read.
    ASSERT_TRUE(WIFEXITED(status)) << c.says;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.says;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    const std::string said = text.str();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // Exactly one line break means the message came out whole and was not repeated by a second
    // handler.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
  }
}

}  // namespace
