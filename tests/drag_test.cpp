// The drag controller: following the finger, the drop judged while dragging at the borders
// of its window, missed drops, the lock, and a fresh controller after a lock.
#include <gtest/gtest.h>

#include "drag/dg.h"
#include "fixture.h"
#include "stations/container_rules.h"
#include "stations/item_rules.h"
#include "stations/s5.h"

namespace {

// Small stand-ins for the stations; open() hands their controllers the station's rules, as
// the stations do.
constexpr const char* kParts = R"({"objects": [
  {"name": "Arrow", "sprite": {"collection": "c", "name": "a", "order": 300}},
  {"name": "item", "position": [-3, 0, 0.5], "sprite": {"collection": "c", "name": "p", "order": 22},
   "behaviours": ["dg"]},
  {"name": "itemhint1", "position": [0, 0], "sprite": {"collection": "c", "name": "h", "tint": [1, 1, 1, 0]}},
  {"name": "itemhint2", "position": [0, 0], "sprite": {"collection": "c", "name": "h", "tint": [1, 1, 1, 0]}}
]})";
// The container carries its load and its front as children, with orders 20, 21 and 22. The cooker
// front at 55 is a separate object that the container's layers must end up behind or before.
constexpr const char* kCasting = R"({"objects": [
  {"name": "Arrow", "sprite": {"collection": "c", "name": "a", "order": 300}},
  {"name": "container", "position": [-3, 0], "sprite": {"collection": "c", "name": "k", "order": 20},
   "behaviours": ["dg"],
   "children": [{"name": "metal", "sprite": {"collection": "c", "name": "m", "order": 21}},
                {"name": "containerfront", "sprite": {"collection": "c", "name": "f", "order": 22}}]},
  {"name": "cookerfront", "sprite": {"collection": "c", "name": "cf", "order": 55}}
]})";
// There is no sprite here, so the object brings its own collider to be pressed on. Its depth of
// 0.5 shows whether dragging flattens it to 0.
constexpr const char* kFree = R"({"objects": [
  {"name": "thing", "position": [1, 1, 0.5], "collider": {"size": [1, 1]}, "behaviours": ["dg"]}
]})";

void expectAt(const pw::Vec3& got, const pw::Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
  EXPECT_NEAR(got.z, want.z, 1e-5);
}

struct DragTest : ::testing::Test {
  pwtest::Stage stage;
  pw::Engine* e = nullptr;

  // Only the two station scenes get rules; a controller in another scene keeps none and drags
  // freely.
  void open(const std::string& scene, const char* data) {
    stage.write(scene + ".json", data);
    e = &stage.start(scene);
    // The counter is static and outlives the engine, so without this the drops of an earlier test
    // or case would be counted in the next.
    s5::counter = 0;
    if (scene == "Scene5") stage.obj("item").behaviour<dg>()->rules = &itemRules();
    if (scene == "Scene2") stage.obj("container").behaviour<dg>()->rules = &containerRules();
  }
  void frame() { e->step(1.0 / 60); }
  // The press lands exactly on the object's position, so the grab offset is zero and a later
  // moveTo(x, y) puts the object itself at x, y. The pointer stays down until release.
  void press(const std::string& name) {
    const pw::Vec3 p = stage.obj(name).worldPosition();
    e->input().pointer = {p.x, p.y};
    e->input().pointerDown = true;
    frame();
  }
  void moveTo(float x, float y) {
    e->input().pointer = {x, y};
    frame();
  }
  void release() {
    e->input().pointerDown = false;
    frame();
  }
  // A lock takes away both the controller and the collider, so both have to be gone.
  bool locked(const std::string& name) {
    pw::SceneObject& o = stage.obj(name);
    return !o.behaviour<dg>() && !o.collider;
  }
};

TEST_F(DragTest, WithoutStationRulesTheObjectFollowsTheGrabbedPointAndStays) {
  open("Free", kFree);
  int down = 0, moves = 0, up = 0;
  dg* d = stage.obj("thing").behaviour<dg>();
  d->ActionDownEvent.subscribe([&] { ++down; });
  d->ActionMoveEvent.subscribe([&] { ++moves; });
  d->ActionUpEvent.subscribe([&] { ++up; });
  // The cursor is hidden first so that its being visible after the release can only come from the
  // controller.
  e->device().cursorVisible = false;
  e->input().pointer = {1.2f, 1.1f};
  e->input().pointerDown = true;
  frame();
  EXPECT_EQ(moves, 0);  // the first drag comes on the frame after the press
  moveTo(2.2f, 2.1f);
  // The press was 0.2 and 0.1 away from the object's position at 1, 1. That offset is kept, so a
  // pointer at 2.2, 2.1 puts the object at 2, 2.
  expectAt(stage.obj("thing").worldPosition(), {2, 2, 0});
  release();
  expectAt(stage.obj("thing").worldPosition(), {2, 2, 0});
  EXPECT_TRUE(e->device().cursorVisible);
  EXPECT_EQ(std::tie(down, moves, up), std::make_tuple(1, 1, 1));
}

struct DropCase {
  const char* scene;
  const char* object;
  float x, y;
  bool drops;
};

TEST_F(DragTest, DropsOnlyStrictlyInsideTheWindowOrTheCookerArea) {
  // Scene5 accepts x and y strictly between -0.7 and 0.7. Scene2 accepts x strictly between -1.35
  // and 3.51 and y strictly between -1.72 and 2.59. Points on a border must miss.
  const DropCase cases[] = {
      {"Scene5", "item", 0.69f, 0.69f, true},    {"Scene5", "item", -0.69f, -0.69f, true},
      {"Scene5", "item", 0.7f, 0, false},        {"Scene5", "item", -0.7f, 0, false},
      {"Scene5", "item", 0, 0.7f, false},        {"Scene5", "item", 0, -0.7f, false},
      {"Scene2", "container", -1.34f, 0, true},  {"Scene2", "container", 3.5f, 2.58f, true},
      {"Scene2", "container", -1.35f, 0, false}, {"Scene2", "container", 3.51f, 0, false},
      {"Scene2", "container", 0, -1.72f, false}, {"Scene2", "container", 0, 2.59f, false},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.x) + ", " + std::to_string(c.y));
    // The scene is opened anew for each case, since a drop removes the controller that the next
    // press needs.
    open(c.scene, std::string(c.scene) == "Scene5" ? kParts : kCasting);
    press(c.object);
    moveTo(c.x, c.y);
    // The pointer is still down here: the drop is decided by the drag frame, not by the release.
    EXPECT_EQ(locked(c.object), c.drops);
  }
}

TEST_F(DragTest, AMissedPartGoesBackToItsRestPlaceAndOrder) {
  open("Scene5", kParts);
  press("item");
  EXPECT_EQ(stage.obj("item").sprite->sortingOrder, 50);
  EXPECT_EQ(stage.obj("Arrow").sprite->tint.a, 0);
  moveTo(2, 2);
  EXPECT_EQ(stage.obj("item").worldPosition().z, 0);  // dragged at depth 0
  release();
  // The depth of 0.5 comes back too, although the drag had set it to 0.
  EXPECT_EQ(stage.obj("item").localPosition, (pw::Vec3{-3, 0, 0.5f}));
  EXPECT_EQ(stage.obj("item").sprite->sortingOrder, 22);
  EXPECT_EQ(stage.obj("Arrow").sprite->tint.a, 0);  // stays hidden after a miss
  EXPECT_EQ(s5::counter, 0);
}

TEST_F(DragTest, AMissedContainerGoesBehindTheCookerFrontWhateverItsRestOrder) {
  open("Scene2", kCasting);
  press("container");
  EXPECT_EQ(stage.obj("container").sprite->sortingOrder, 58);
  EXPECT_EQ(stage.obj("metal").sprite->sortingOrder, 59);
  moveTo(-4, 2);
  release();
  EXPECT_EQ(stage.obj("container").localPosition, (pw::Vec3{-3, 0, 0}));
  EXPECT_EQ(stage.obj("container").sprite->sortingOrder, 16);  // not its rest order 20
  EXPECT_EQ(stage.obj("metal").sprite->sortingOrder, 17);
  EXPECT_EQ(stage.obj("containerfront").sprite->sortingOrder, 60);
  // The cooker front keeps its 55, so the container at 16 and the metal at 17 lie behind it while
  // containerfront at 60 lies before it.
  EXPECT_EQ(stage.obj("cookerfront").sprite->sortingOrder, 55);
}

TEST_F(DragTest, AfterTheLockNeitherDragNorReleaseTouchTheObject) {
  open("Scene5", kParts);
  press("item");
  moveTo(0.2f, 0.1f);
  ASSERT_TRUE(locked("item"));
  EXPECT_EQ(s5::counter, 1);
  EXPECT_EQ(stage.obj("item").sprite->tint.a, 0);
  EXPECT_EQ(stage.obj("itemhint1").sprite->tint.a, 1);
  EXPECT_EQ(stage.obj("itemhint2").sprite->tint.a, 0);
  moveTo(0.3f, 0.2f);  // inside still: no second drop
  moveTo(3, 2);
  // A release by a live controller shows the cursor again. Hidden beforehand and still hidden
  // afterwards, it proves that the release handler did not run.
  e->device().cursorVisible = false;
  release();
  // The item stays at the point where it was dropped, though the pointer went on to 3, 2.
  EXPECT_EQ(stage.obj("item").worldPosition(), (pw::Vec3{0.2f, 0.1f, 0}));
  EXPECT_FALSE(e->device().cursorVisible);
  EXPECT_EQ(s5::counter, 1);
  std::vector<std::string> lines;
  for (auto& l : e->log().take()) lines.push_back(l.text);
  // A second drop would have logged another line, so a single one confirms that the move inside
  // the window was ignored.
  EXPECT_EQ(lines, (std::vector<std::string>{"counter1"}));
}

TEST_F(DragTest, AFreshControllerAfterALockCanBePressedAgain) {
  open("Scene5", kParts);
  press("item");
  moveTo(0, 0);
  release();
  pw::SceneObject& item = stage.obj("item");
  // The item is moved before the new controller is added, because the controller takes its rest
  // place and order from the object as it finds it.
  item.localPosition = {-2, 1, 0};
  // The rules belonged to the removed controller, so the new one must be given them again. Adding
  // it also brings back the collider that the lock took away, which the next press needs.
  item.addBehaviour<dg>()->rules = &itemRules();
  ASSERT_TRUE(item.collider.has_value());
  press("item");
  moveTo(-1, 2);
  release();
  EXPECT_EQ(item.localPosition, (pw::Vec3{-2, 1, 0}));  // where it became draggable again
  EXPECT_EQ(item.sprite->sortingOrder, 50);             // its order when that happened
}

TEST_F(DragTest, AMissingObjectEndsTheHandlerThere) {
  open("Scene2", kCasting);
  stage.obj("metal").destroy();
  // A frame has to pass for the destruction to take effect before the container is pressed.
  frame();
  press("container");
  moveTo(0, 0);
  // The point 0, 0 is well inside the cooker area, so only the missing metal keeps the container
  // from locking.
  EXPECT_FALSE(locked("container"));
  EXPECT_EQ(stage.obj("container").worldPosition(), (pw::Vec3{0, 0, 0}));  // not snapped
  release();  // the order is set before the missing load, the way back comes after it
  EXPECT_EQ(stage.obj("container").sprite->sortingOrder, 16);
  // The container was not sent back to its rest place at -3, 0, because the handler ended before
  // that step.
  EXPECT_EQ(stage.obj("container").worldPosition(), (pw::Vec3{0, 0, 0}));
}

}  // namespace
