// The whole game played on screens of four shapes: nothing that waits beyond the picture
// peeks into it, every button that shows (three quarters of it or more, in full colour) can
// be tapped where it shows, and every "next" and home button rests wholly on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "fixture.h"
#include "frame/game_manager.h"
#include "frame/touch_button.h"
#include "platform/control.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/picture_sizing.h"
#include "station_script.h"

namespace {

using pw::WorldRect;

struct Shape {
  int w, h;
};
// Landscape at 4:3, 16:9 and an extra wide 64:27, then 9:16 upright.
constexpr Shape kShapes[] = {{1024, 768}, {1280, 720}, {2560, 1080}, {720, 1280}};

std::string describe(const Shape& s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

WorldRect unite(const WorldRect& a, const WorldRect& b) {
  return {std::fmin(a.left, b.left), std::fmin(a.bottom, b.bottom), std::fmax(a.right, b.right),
          std::fmax(a.top, b.top)};
}

// Nothing is returned for an object that draws nothing: no sprite, a fully transparent tint, or a
// picture the sprite collection does not know.
std::optional<WorldRect> spriteBounds(const pw::Engine& e, const pw::SceneObject& o) {
  if (!o.sprite || o.sprite->tint.a <= 0) return std::nullopt;
  const pw::SpriteInfo* info = e.sprites().sprite(o.sprite->collection, o.sprite->name);
  if (!info) return std::nullopt;
  return pw::bounds(pw::spriteQuad(o.worldTransform(), *info));
}

// Trigger colliders are left out, so only solid boxes count as touchable. All four corners go
// through the world transform because a turned box needs more than two of them to find its extent.
std::optional<WorldRect> touchBounds(const pw::SceneObject& o) {
  if (!o.collider || o.collider->trigger) return std::nullopt;
  const pw::BoxCollider& c = *o.collider;
  const pw::Transform2D t = o.worldTransform();
  const float hx = c.size.x / 2, hy = c.size.y / 2;
  return pw::bounds({pw::apply(t, {c.center.x - hx, c.center.y - hy}),
                     pw::apply(t, {c.center.x + hx, c.center.y - hy}),
                     pw::apply(t, {c.center.x + hx, c.center.y + hy}),
                     pw::apply(t, {c.center.x - hx, c.center.y + hy})});
}

// The parents are checked as well, since a tween on a parent carries the child along even when the
// child has none of its own.
bool atRest(pw::Engine& e, const pw::SceneObject* o) {
  for (; o; o = o->parent())
    if (e.tweens().runningCount(o->id()) > 0) return false;
  return true;
}

// The small tolerance keeps rounding in the transforms from failing a rectangle that lies exactly
// on the edge.
bool inside(const WorldRect& r, const WorldRect& in) {
  constexpr float eps = 1e-3f;
  return r.left >= in.left - eps && r.right <= in.right + eps && r.bottom >= in.bottom - eps &&
         r.top <= in.top + eps;
}

// Each side is clamped to zero separately; otherwise an inverted rectangle with two negative sides
// would get a positive area.
float area(const WorldRect& r) {
  return std::fmax(0.0f, r.width()) * std::fmax(0.0f, r.height());
}

// What is wrong with the screen of one shape now, one line per fault.
using FaultCheck = std::function<std::vector<std::string>(pw::Engine&, const pw::View&)>;

// Only a button that is drawn, touches the picture and has stopped moving is judged. One parked
// wholly outside, or still sliding in, passes.
std::vector<std::string> nextAndHomeOffScreen(pw::Engine& e, const pw::View& view) {
  const WorldRect picture = view.picture();
  std::vector<std::string> faults;
  for (const char* name : {"next", "home"}) {
    const pw::SceneObject* o = e.find(name);
    const auto drawn = o && o->activeInHierarchy() ? spriteBounds(e, *o) : std::nullopt;
    if (drawn && drawn->overlaps(picture) && atRest(e, o) && !inside(*drawn, picture))
      faults.push_back(std::string(name) + " rests partly off screen");
  }
  return faults;
}

// Makes two separate checks on each active object: whether something parked outside the reference
// view shows in this shape's picture, and whether an enabled button that shows can be hit.
std::vector<std::string> waitingShownOrButtonsDeaf(pw::Engine& e, const pw::View& view) {
  const WorldRect picture = view.picture(), reference = view.reference();
  std::vector<std::string> faults;
  for (pw::ObjectId id : e.world().order()) {
    pw::SceneObject* o = e.get(id);
    if (!o || !o->activeInHierarchy()) continue;
    const auto drawn = spriteBounds(e, *o);
    const auto touch = touchBounds(*o);
    if (!drawn && !touch) continue;
    // Drawing and touch box are joined, so an invisible collider reaching into the picture counts
    // as well.
    const WorldRect all = drawn && touch ? unite(*drawn, *touch) : drawn ? *drawn : *touch;
    // The picture of a given shape can extend past the reference view, which is where a waiting
    // object would peek in. Objects in motion are exempt, as they may be on their way in or out.
    if (!all.overlaps(reference) && atRest(e, o) && all.overlaps(picture))
      faults.push_back(o->name() + " waits beyond the reference view but inside the picture");
    // A faded button, or one with less than three quarters of its drawing in the picture, is not
    // expected to answer. The share is taken from the drawing, while the tap below aims at the
    // touch box.
    const TouchButton* button = o->behaviour<TouchButton>();
    if (!button || !button->enabled() || !touch || !drawn || o->sprite->tint.a < 0.99f ||
        area(pw::intersect(*drawn, picture)) < 0.75f * area(*drawn))
      continue;
    // A tap on the middle of what shows of it, on a whole pixel of that screen.
    const WorldRect shown = pw::intersect(*touch, picture);
    // The point goes to screen pixels and back so that the tap lands on a pixel centre, as a real
    // one would: 100.7 becomes 100.5.
    const pw::Vec2 px =
        view.toScreen({(shown.left + shown.right) / 2, (shown.bottom + shown.top) / 2});
    const pw::Vec2 at = view.toWorld({std::floor(px.x) + 0.5f, std::floor(px.y) + 0.5f});
    // The pick must return this very object; another one lying on top at that point is a fault
    // too.
    const pw::SceneObject* hit = e.pick(at);
    if (hit != o)
      faults.push_back(o->name() + " shows but a tap on it reaches " +
                       (hit ? hit->name() : std::string("nothing")));
  }
  return faults;
}

// Plays the whole game and looks at every shape after every command.
void playOnEveryShape(const FaultCheck& faults) {
  // The game manager is a single shared instance, so progress from an earlier test has to be
  // cleared before the first scene starts.
  GameManager::Instance().startAfresh();
  pwtest::Stage stage = pwtest::Stage::game();
  pw::Engine& e = stage.start("Scene1");
  pw::ControlSession control(e, [&] { e.step(1.0 / 60); });
  const auto dir = pwtest::freshDir("pw-shapes");
  const auto steps = pwtest::readScript(pwtest::joinScripts(pwtest::wholeGameScripts(), dir));
  // A fault usually persists over many commands. The set lets only its first appearance through,
  // which also makes the reported script line the earliest one where it was seen.
  std::set<std::string> reported;  // each fault once per scene and shape
  std::set<std::string> scenes;
  for (const pwtest::ScriptStep& step : steps) {
    control.handle(step.command);
    scenes.insert(e.sceneName());
    for (const Shape& shape : kShapes)
      for (const std::string& f : faults(e, pw::viewFor(e, shape.w, shape.h)))
        if (reported.insert(e.sceneName() + " " + describe(shape) + ": " + f).second)
          ADD_FAILURE() << e.sceneName() << " at " << describe(shape) << ", after line "
                        << step.line << " (" << step.command << "): " << f;
  }
  std::filesystem::remove_all(dir);
  // Guards against an empty success: if the script got stuck early, the later scenes would never
  // have been checked, so each of the 13 must have been seen.
  for (int n = 1; n <= 13; ++n) EXPECT_TRUE(scenes.count("Scene" + std::to_string(n))) << n;
}

TEST(AnyScreen, EveryNextAndHomeButtonRestsWhollyOnScreen) {
  playOnEveryShape(nextAndHomeOffScreen);
}

TEST(AnyScreen, NothingWaitingShowsAndEveryButtonThatShowsAnswers) {
  playOnEveryShape(waitingShownOrButtonsDeaf);
}

}  // namespace
