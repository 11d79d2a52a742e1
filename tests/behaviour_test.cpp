// Behaviour lifecycle, named calls and timed sequences.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/scene/scene_data_error.h"
#include "recorder.h"

namespace {

// Writes its lifecycle and its sequences' steps into a shared list.
class Probe final : public pw::Behaviour {
  PW_BEHAVIOUR(Probe, pw::Behaviour)
 public:
  // Null until a test sets it, and notes made before that are dropped. A probe from addBehaviour
  // has already run its create and enable by then, so lists in those tests begin later than in the
  // one that attaches a prepared probe.
  std::vector<std::string>* out = nullptr;
  // Put before each note so that two probes can share one list; empty when a test writes from one
  // probe only.
  std::string tag;
  void note(const std::string& s) {
    if (out) out->push_back(tag + s);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    // Only the update that finds the counter at 0 is written. Tests steer this from outside:
    // setting 1 silences updates, and setting 0 lets the next one show again.
    if (updates++ == 0) note("update");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  // The frame numbers in the notes let a test pin down the frame in which each wait ended. The
  // last await hands over to inner() and resumes only when that has run to its end.
  pw::Task sequence() {
    note("seq begins");
    co_await wait(0.5);
    note("after 0.5 at " + std::to_string(engine().clock().frame));
    co_await nextFrame();
    note("next frame " + std::to_string(engine().clock().frame));
    co_await inner();
    note("inner done " + std::to_string(engine().clock().frame));
  }
  pw::Task inner() {
    co_await wait(0.1);
    note("inner waited");
  }
  int updates = 0;
};

TEST(Behaviour, LifecycleRunsInOrderAndEndsWithTheObject) {
  std::vector<std::string> log;  // outlives the engine, whose end still reports
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& o = e.create("o");
  // Built by hand, not with addBehaviour, so that the list is in place before onCreate runs and
  // the create note is caught.
  auto probe = std::make_unique<Probe>();
  probe->out = &log;
  o.attach(std::move(probe));  // attached at run time: starts at once
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "start"}));
  stage.run(1.0 / 60);
  // Off and on again within one frame must give a disable and an enable, but no second start.
  o.setActive(false);
  o.setActive(true);
  o.destroy();
  EXPECT_NE(log.back(), "destroy") << "destruction waits for the end of the frame";
  stage.run(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable", "start", "update", "disable",
                                           "enable", "disable", "destroy"}));
  EXPECT_EQ(e.find("o"), nullptr);
}

TEST(Behaviour, SequencesWaitGameTimeFramesAndEachOther) {
  std::vector<std::string> log;  // outlives the engine, whose end still reports
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& o = e.create("o");
  // Created, enabled and started while out is still null, so the list is empty when the sequence
  // begins.
  Probe* p = o.addBehaviour<Probe>();
  p->out = &log;
  p->updates = 1;  // only the sequence's steps
  p->startSequence(p->sequence());
  EXPECT_EQ(log, (std::vector<std::string>{"seq begins"})) << "runs at once to its first wait";
  stage.run(1);
  // 0.5 s is frame 30 at 1/60 s; then one frame; then the inner 0.1 s (6 frames).
  EXPECT_EQ(log, (std::vector<std::string>{"seq begins", "after 0.5 at 30", "next frame 31",
                                           "inner waited", "inner done 37"}));
}

TEST(Behaviour, SequencesDieWithTheirOwner) {
  std::vector<std::string> log;  // outlives the engine, whose end still reports
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& o = e.create("o");
  Probe* p = o.addBehaviour<Probe>();
  p->out = &log;
  p->startSequence(p->sequence());
  // Stops short of the 0.5 s wait, so the sequence is suspended inside it when its owner is
  // removed.
  stage.run(0.2);
  o.removeBehaviour<Probe>();
  // Long enough for the wait to have ended at 0.5 s: a sequence that outlived its probe would
  // write its "after" line here.
  stage.run(1);
  for (auto& line : log) EXPECT_EQ(line.find("after"), std::string::npos) << line;
}

// A frame skips the passes that have nothing to do; work that turns up after quiet
// frames, or on an object that comes into play later, must still be done.
TEST(Behaviour, WorkThatBeginsAfterQuietFramesIsStillDone) {
  std::vector<std::string> log;  // outlives the engine, whose end still reports
  pwtest::Stage stage;
  stage.write("sounds/ding.txt", "tone dur=0.4 release=0.1\n");  // 0.5 s
  pw::Engine& e = stage.start("");
  pw::SceneObject& hidden = e.create("hidden");
  hidden.setActive(false);
  // Added while its object is inactive. Enable and start are held back until the activation below,
  // and are then followed by the first update in the same frame.
  Probe* late = hidden.addBehaviour<Probe>();
  late->out = &log;
  late->tag = "late ";
  pw::SceneObject& o = e.create("o");
  o.audio = pw::AudioSource{};
  o.audio->clip = "ding";
  // Sixty quiet frames. They also set the frame numbers expected later: one more frame runs after
  // the activation, so the sequence starts at frame 61 and its 0.5 s wait ends at 61 + 30 = 91.
  stage.run(1);
  EXPECT_TRUE(log.empty()) << "nothing runs on an inactive object";

  hidden.setActive(true);
  stage.run(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"late enable", "late start", "late update"}));

  Probe* p = o.addBehaviour<Probe>();
  p->out = &log;
  p->updates = 1;
  log.clear();
  p->startSequence(p->sequence());
  o.playAudio();
  stage.run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"seq begins", "after 0.5 at 91", "next frame 92",
                                           "inner waited", "inner done 98"}));
  EXPECT_FALSE(o.audioPlaying()) << "a clip of 0.5 s ends by itself";

  o.removeBehaviour<Probe>();  // "late" is left the only behaviour with a frame member
  // Cleared after the removal, so that whatever the removed probe wrote as it went does not count.
  log.clear();
  late->setEnabled(false);
  // Back to 0, so an update that ran during the disabled half second would be written, between the
  // disable and the enable.
  late->updates = 0;
  stage.run(0.5);
  late->setEnabled(true);
  stage.run(1.0 / 60);
  // The same round once more, this time through the object's active state and not the behaviour's
  // own switch; both must give the same three notes.
  hidden.setActive(false);
  late->updates = 0;
  stage.run(0.5);
  hidden.setActive(true);
  stage.run(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"late disable", "late enable", "late update",
                                           "late disable", "late enable", "late update"}));
}

TEST(NamedCalls, ReachEveryBehaviourAndDropAnArgumentNobodyTakes) {
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& o = e.create("o");
  auto* a = o.addBehaviour<pwtest::Recorder>();
  auto* b = o.addBehaviour<pwtest::Recorder>();
  // The result tells whether a member of that name was found, not whether it ran: "number" without
  // its argument gives true though both recorders skip it, and "missing" gives false.
  EXPECT_TRUE(e.call(o.id(), "done"));
  EXPECT_TRUE(e.call(o.id(), "done", 3));  // the number is dropped
  EXPECT_TRUE(e.call(o.id(), "number", 2));
  EXPECT_TRUE(e.call(o.id(), "number"));  // needs a number: skipped, not called with junk
  EXPECT_FALSE(e.call(o.id(), "missing"));
  for (auto* r : {a, b})
    EXPECT_EQ(r->calls, (std::vector<std::string>{"done", "done", "number 2"}));
}

TEST(SceneData, WiringToAMissingMemberAndBadValuesFailWithThePlace) {
  pwtest::Stage stage;
  // Scene files name behaviours by class, so Recorder has to be registered before a scene that
  // uses it is loaded.
  stage.registry.add<pwtest::Recorder>();
  // Only "nothere" is wrong here; "down" is wired in the good scene too. The place in the message
  // counts from 0, so the button, second in the list, is /objects/1.
  stage.write("Bad.json", R"({"objects": [
    {"name": "target", "behaviours": ["Recorder"]},
    {"name": "button", "collider": {"size": [1, 1]}, "behaviours": [{"class": "TouchButton",
      "fields": {"TouchDown": "down", "TouchUp": "nothere", "targetObject": "target"}}]}]})");
  stage.write("Typo.json", R"({"objects": [{"name": "a", "position": [1, "x"]}]})");
  stage.write("Broken.json", "{\"objects\": [\n  {\"name\": }\n]}");
  stage.write("Good.json", R"({"objects": [
    {"name": "target", "behaviours": ["Recorder"]},
    {"name": "button", "behaviours": [{"class": "TouchButton",
      "fields": {"TouchDown": "down", "TouchUp": "number", "ObjectNumber": 2, "targetObject": "target"}}]}]})");
  pw::Engine& e = stage.start("");
  // Turns a load into text: the error's message, or "loaded". Another type of exception is not
  // caught and fails the test.
  auto message = [&](const std::string& scene) {
    try {
      e.loadSceneNow(scene);
    } catch (const pw::SceneDataError& err) {
      return std::string(err.what());
    }
    return std::string("loaded");
  };
  EXPECT_NE(message("Bad").find(
                "/objects/1/behaviours/0: \"target\" has no behaviour with a member nothere"),
            std::string::npos)
      << message("Bad");
  EXPECT_NE(message("Typo").find("Typo.json at /objects/0/position/1: expected a number"),
            std::string::npos);
  EXPECT_NE(message("Broken").find("Broken.json at line 2"), std::string::npos)
      << message("Broken");
  EXPECT_NE(message("Missing").find("Missing.json: cannot open"), std::string::npos);
  EXPECT_EQ(message("Good"), "loaded");
}

TEST(SceneData, IncludesFillInTheirValues) {
  pwtest::Stage stage;
  stage.registry.add<pwtest::Recorder>();
  // The included file leaves its target open as ${controller}; the including scene supplies the
  // name, and the object of that name is declared there too.
  stage.write("kit/button.json",
              R"({"objects": [{"name": "b", "behaviours": [{"class": "TouchButton",
      "fields": {"TouchUp": "done", "targetObject": "${controller}"}}]}]})");
  stage.write("S.json",
              R"({"include": [{"file": "kit/button.json", "with": {"controller": "ctrl"}}],
      "objects": [{"name": "ctrl", "behaviours": ["Recorder"]}]})");
  stage.write("Escape.json", R"({"include": ["../outside.json"], "objects": []})");
  pw::Engine& e = stage.start("S");
  ASSERT_NE(e.find("b"), nullptr);
  EXPECT_EQ(e.find("b")->behaviours()[0]->buttonInfo()->target, "ctrl");
  EXPECT_THROW(e.loadSceneNow("Escape"), pw::SceneDataError);
}

TEST(SceneObjects, RenamesKeepTheIndexAndReparentingKeepsTheWorldPlace) {
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& parent = e.create("parent");
  // A parent that is moved, turned, mirrored and unevenly scaled, so subtracting positions is not
  // enough. With scale applied first, then a counter-clockwise turn, then the move, the child's
  // local place must become (0, 0.5): scaled (0, 1), turned (-1, 0), moved (1, 1).
  parent.localPosition = {2, 1, 0};
  parent.localRotation = {0, 0, 90};
  parent.localScale = {-1, 2, 1};
  pw::SceneObject& child = e.create("child");
  child.localPosition = {1, 1, 0};
  child.setParent(&parent, true);
  EXPECT_NEAR(child.worldPosition().x, 1, 1e-5);
  EXPECT_NEAR(child.worldPosition().y, 1, 1e-5);
  child.setName("renamed");
  EXPECT_EQ(e.find("child"), nullptr);
  EXPECT_EQ(e.find("renamed"), &child);
  parent.destroy();
  // Destruction takes effect at the end of a frame, so one has to run before the child can be
  // found gone.
  stage.run(1.0 / 60);
  EXPECT_EQ(e.find("renamed"), nullptr) << "children go with their parent";
}

}  // namespace

namespace {

// Counts the contact calls it is given, with the other side's tag and name.
class Toucher final : public pw::Behaviour {
  PW_BEHAVIOUR(Toucher, pw::Behaviour)
 public:
  std::vector<std::string> seen;
  // Keeps each call as "tag/name", so the number of entries is the number of contacts and their
  // text shows which side was reported.
  void onContactStay(const std::string& tag, const std::string& name) override {
    seen.push_back(tag + "/" + name);
  }
};

TEST(Contacts, ATriggerTouchingAColliderIsToldOnEveryFixedStep) {
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& drill = e.create("machine");
  drill.collider = pw::BoxCollider{.size = {1, 1, 1}, .center = {}, .trigger = true};
  auto* probe = drill.addBehaviour<Toucher>();
  pw::SceneObject& spot = e.create("spot1");
  // Tag and name differ, so "drill1/spot1" also proves that the two arguments arrive in the right
  // order.
  spot.setTag("drill1");
  spot.collider = pw::BoxCollider{.size = {1, 1, 1}, .center = {}, .trigger = false};
  spot.localPosition = {3, 0, 0};
  stage.run(0.5);
  EXPECT_TRUE(probe->seen.empty()) << "apart: no contact";
  // The boxes are 1 wide: around 0 and 3 they leave a gap from 0.5 to 2.5, while around 0 and 0.8
  // they overlap from 0.3 to 0.5.
  spot.localPosition = {0.8f, 0, 0};
  stage.run(1);
  EXPECT_EQ(probe->seen.size(), 50u) << "one call per 0.02 s step";
  EXPECT_EQ(probe->seen.front(), "drill1/spot1");
  spot.collider.reset();
  probe->seen.clear();
  stage.run(0.5);
  EXPECT_TRUE(probe->seen.empty()) << "a removed collider touches nothing";
}

}  // namespace

namespace {

// Game code that throws, everywhere the engine calls it.
class Thrower final : public pw::Behaviour {
  PW_BEHAVIOUR(Thrower, pw::Behaviour)
 public:
  int updates = 0;
  void update() override {
    // Counted before the throw, so the count shows that update is still called on later frames:
    // 0.5 s at 1/60 s makes 30.
    ++updates;
    throw std::runtime_error("update");
  }
  void boom() { throw std::logic_error("named"); }
  pw::Task sequence() {
    // Waits a frame first, so the exception comes up when the engine resumes the sequence and not
    // inside startSequence.
    co_await nextFrame();
    throw std::runtime_error("sequence");
  }
  static constexpr auto callTable() { return std::array{pw::member<&Thrower::boom>("boom")}; }
};

TEST(Behaviour, AThrowingMemberEndsThereAndTheFrameGoesOn) {
  pwtest::Stage stage;
  pw::Engine& e = stage.start("");
  pw::SceneObject& o = e.create("o");
  auto* t = o.addBehaviour<Thrower>();
  auto* rec = o.addBehaviour<pwtest::Recorder>();
  t->startSequence(t->sequence());
  // Both tweens last 0.1 s and so complete together. The first completion throws, and the second
  // must run all the same.
  e.tweens().start(
      pw::TweenRequest::move(o.id()).x(1).time(0.1f).then(pw::call<&Thrower::boom>(), o.id()));
  e.tweens().start(pw::TweenRequest::scale(o.id()).x(2).time(0.1f).then(
      pw::call<&pwtest::Recorder::done>(), o.id()));
  stage.run(0.5);
  EXPECT_EQ(t->updates, 30);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"done"})) << "the other completion still ran";
  // The move still arrives at its end value, though its completion threw.
  EXPECT_FLOAT_EQ(o.localPosition.x, 1);
}

}  // namespace

// A completion names its member through the class's table; a member left out of the table
// does not compile.
static_assert(pw::nameOf<&pwtest::Recorder::done>() == "done");
// Checked while compiling: the completion carries the name from the table, so a mismatch stops the
// build and needs no test run.
static_assert(pw::call<&pwtest::Recorder::number>().name() == "number");
