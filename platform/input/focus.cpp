#include "platform/input/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/picture/draw_list.h"

namespace pw {
namespace {

// What a key or a switch can do with the object now, and whether it is a grown-up's.
std::pair<FocusKind, bool> kindOf(const SceneObject& o) {
  for (const auto& b : o.behaviours())
    if (!b->removed() && b->enabled() && b->started())
      if (const FocusKind k = b->focusKind(); k != FocusKind::none) return {k, b->forGrownUps()};
  return {FocusKind::none, false};
}

// The world rectangle the object shows: its picture, else its touch area.
WorldRect shownArea(const Engine& engine, const SceneObject& o) {
  const Transform2D t = o.worldTransform();
  if (o.sprite)
    if (const SpriteInfo* info = engine.sprites().sprite(o.sprite->collection, o.sprite->name))
      return bounds(spriteQuad(t, *info));
  Vec2 size{0.8f, 0.8f};
  if (o.collider) size = {o.collider->size.x, o.collider->size.y};
  const Vec2 c = touchPoint(o);
  const Vec3 s = o.worldScale();
  const float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
  return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

Vec2 middle(const WorldRect& r) {
  return {(r.left + r.right) / 2, (r.bottom + r.top) / 2};
}

// Where a finger would touch the object, if it would reach it there: a live collider
// inside the picture, with nothing in front of it.
std::optional<Vec2> reachable(const Engine& engine, const SceneObject* o) {
  if (!o || o->pendingDestroy() || !o->activeInHierarchy() || !o->collider || o->collider->trigger)
    return std::nullopt;
  const Vec2 at = touchPoint(*o);
  if (engine.pick(at) != o) return std::nullopt;
  return at;
}

// Also a button not started yet, as on the first frame of a panel shown: it starts before
// its first update, in time to see the press.
bool tappedBy(const SceneObject& o, std::string_view key) {
  for (const auto& b : o.behaviours())
    if (!b->removed() && b->enabled() && b->tappedByKey() == key) return true;
  return false;
}

}  // namespace

std::optional<Focus::Target> Focus::targetOf(const Engine& engine, ObjectId id) const {
  const SceneObject* o = engine.get(id);
  if (!o) return std::nullopt;
  const auto [kind, grownUps] = kindOf(*o);
  if (kind == FocusKind::none || (grownUps && engine.device().scan > 0)) return std::nullopt;
  const std::optional<Vec2> at = reachable(engine, o);
  if (!at) return std::nullopt;
  return Target{id, *at, kind};
}

std::vector<Focus::Target> Focus::targets(const Engine& engine) const {
  std::vector<Target> out;
  for (ObjectId id : engine.world().order())
    if (std::optional<Target> t = targetOf(engine, id)) out.push_back(*t);
  // Reading order: rows from the top, each from the left.
  auto row = [](const Target& t) { return std::lround(-t.at.y / 0.8f); };
  std::stable_sort(out.begin(), out.end(), [&](const Target& a, const Target& b) {
    return row(a) != row(b) ? row(a) < row(b) : a.at.x < b.at.x;
  });
  return out;
}

void Focus::beforePointer(Engine& engine) {
  Input& in = engine.input();
  ownPointer_ = in.pointer;
  ownDown_ = in.pointerDown;
  const bool pressed = in.pointerDown && !wasDown_;
  const bool backPressed = in.backHeld && !backWasHeld_;
  wasDown_ = in.pointerDown;
  backWasHeld_ = in.backHeld;
  std::string k = std::move(in.key);
  in.key.clear();
  if (!k.empty() && std::find(kKeys.begin(), kKeys.end(), k) == kKeys.end()) {
    if (tapKeys_.size() < kWaitingKeys) tapKeys_.push_back(std::move(k));
    k.clear();
  }
  const int scan = std::clamp(engine.device().scan, 0, 4);

  // The held object goes back at Escape, and that press of it asks no exit question.
  if (backPressed && held_ && gesture_.empty()) {
    putBack();
    swallowBack_ = true;
  }
  if (swallowBack_) {
    swallowBack_ = in.backHeld;
    in.backHeld = false;
  }
  // The held object may have gone (its station took it away).
  if (held_ && gesture_.empty() && !engine.get(held_)) drop();

  if (gesture_.empty()) {
    if (!k.empty()) key(engine, k);
    if (!tapKeys_.empty() && gesture_.empty() && engine.clock().realTime >= nextKeyTap_) {
      tapByKey(engine, tapKeys_.front());
      tapKeys_.pop_front();
    }
    // Scanning: one switch is any click; it does not touch where it lands, but for a
    // parent's touch on a grown-ups' control, which scanning never reaches.
    const SceneObject* hit = scan > 0 && pressed ? engine.pick(in.pointer) : nullptr;
    if (scan > 0 && pressed && !(hit && kindOf(*hit).second)) {
      swallowClick_ = true;
      act(engine);
    }
    if (scan > 0 && gesture_.empty()) {
      scanWaited_ += engine.clock().frameTime;
      if (scanWaited_ + 1e-9 >= kScanSeconds[scan]) {
        scanWaited_ = 0;
        stepBy(engine, 1);
      }
    }
  }
  if (swallowClick_) {
    swallowClick_ = in.pointerDown;
    in.pointerDown = false;
  }

  played_ = !gesture_.empty() || held_;
  if (!gesture_.empty()) {
    const PointerFrame f = gesture_.front();
    gesture_.pop_front();
    in.pointer = f.at;
    in.pointerDown = f.down;
    if (gesture_.empty() && !f.down && held_) drop();  // a tapped button keeps the focus
  } else if (held_) {
    in.pointer = holdAt_;
    in.pointerDown = true;
  }
}

void Focus::afterFrame(Engine& engine) {
  if (played_ || swallowClick_) {
    Input& in = engine.input();
    in.pointer = ownPointer_;
    in.pointerDown = ownDown_;
  }
  showRing(engine);
}

void Focus::key(Engine& engine, const std::string& name) {
  scanWaited_ = 0;
  if (name == "Tab")
    stepBy(engine, 1);
  else if (name == "Shift+Tab")
    stepBy(engine, -1);
  else if (name == "Left")
    toward(engine, {-1, 0});
  else if (name == "Right")
    toward(engine, {1, 0});
  else if (name == "Up")
    toward(engine, {0, 1});
  else if (name == "Down")
    toward(engine, {0, -1});
  else if (name == "space" || name == "Return")
    act(engine);
  else if (name == "Cancel" && held_)
    putBack();
}

// Not while something is held: the pointer holds it.
void Focus::tapByKey(Engine& engine, const std::string& name) {
  if (held_) return;
  for (ObjectId id : engine.world().order()) {
    const SceneObject* o = engine.get(id);
    if (!o || !tappedBy(*o, name)) continue;
    if (const std::optional<Vec2> at = reachable(engine, o)) {
      gesture_ = {{*at, true}, {*at, false}};
      nextKeyTap_ = engine.clock().realTime + kKeyTapSeconds;
      return;
    }
  }
}

void Focus::stepBy(const Engine& engine, int direction) {
  if (held_) {
    if (places_.empty()) return;
    const int n = static_cast<int>(places_.size());
    place_ = ((place_ + direction) % n + n) % n;
    return;
  }
  const std::vector<Target> ts = targets(engine);
  if (ts.empty()) {
    focused_ = {};
    return;
  }
  const int n = static_cast<int>(ts.size());
  auto it =
      std::find_if(ts.begin(), ts.end(), [&](const Target& t) { return t.object == focused_; });
  const int i = it == ts.end() ? (direction > 0 ? n - 1 : 0) : static_cast<int>(it - ts.begin());
  focused_ = ts[((i + direction) % n + n) % n].object;
}

// The nearest in the arrow's direction, counting a step aside three times a step ahead.
void Focus::toward(const Engine& engine, Vec2 d) {
  std::vector<Vec2> points;
  std::vector<ObjectId> objects;
  Vec2 from;
  bool have = false;
  if (held_) {
    for (const DropPlace& p : places_) points.push_back(p.at);
    if (!places_.empty()) from = places_[place_].at, have = true;
  } else {
    for (const Target& t : targets(engine)) {
      points.push_back(t.at);
      objects.push_back(t.object);
      if (t.object == focused_) from = t.at, have = true;
    }
  }
  if (!have) return stepBy(engine, 1);
  int best = -1;
  float bestCost = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float dx = points[i].x - from.x, dy = points[i].y - from.y;
    const float ahead = dx * d.x + dy * d.y, aside = std::abs(dx * d.y - dy * d.x);
    if (ahead < 0.05f) continue;
    const float cost = ahead + 3 * aside;
    if (best < 0 || cost < bestCost) best = static_cast<int>(i), bestCost = cost;
  }
  if (best < 0) return;
  if (held_)
    place_ = best;
  else
    focused_ = objects[best];
}

void Focus::act(Engine& engine) {
  scanWaited_ = 0;
  if (held_) return putDown(engine);
  const std::optional<Target> t = targetOf(engine, focused_);
  if (!t) return stepBy(engine, 1);  // nothing to act on yet: the focus shows first
  if (t->kind == FocusKind::tap) {
    gesture_ = {{t->at, true}, {t->at, false}};
    return;
  }
  // Picked up: the pointer goes down on it and stays there until it is put down.
  SceneObject* o = engine.get(t->object);
  held_ = t->object;
  holdAt_ = t->at;
  places_.clear();
  for (const auto& b : o->behaviours())
    if (!b->removed() && b->enabled()) b->dropPlaces(places_);
  place_ = 0;
  gesture_ = {{t->at, true}};
}

// As a finger's drag onto the place: the held point moves there in 20 frames and lets go.
void Focus::putDown(Engine& engine) {
  const SceneObject* o = engine.get(held_);
  if (!o || places_.empty()) return putBack();
  const Vec3 p = o->worldPosition();
  const Vec2 grab{holdAt_.x - p.x, holdAt_.y - p.y};
  const Vec2 to{places_[place_].at.x + grab.x, places_[place_].at.y + grab.y};
  gesture_.clear();
  for (int i = 1; i <= kDragFrames; ++i) {
    const float f = static_cast<float>(i) / kDragFrames;
    gesture_.push_back(
        {{holdAt_.x + (to.x - holdAt_.x) * f, holdAt_.y + (to.y - holdAt_.y) * f}, true});
  }
  gesture_.push_back({to, false});
}

void Focus::putBack() {
  gesture_ = {{holdAt_, false}};
}

// Put down or back: the focus is free for the next thing to act on.
void Focus::drop() {
  held_ = {};
  places_.clear();
  place_ = 0;
  focused_ = {};
}

ObjectId Focus::ringTarget(const Engine& engine) const {
  if (held_) {
    if (places_.empty()) return held_;
    const SceneObject* p = engine.find(places_[place_].name);
    return p ? p->id() : held_;
  }
  return targetOf(engine, focused_) ? focused_ : ObjectId{};
}

void Focus::showRing(Engine& engine) {
  if (!focused_ && !held_ && !engine.get(ring_)) return;  // no key used in this scene yet
  const SceneObject* target = engine.get(ringTarget(engine));
  SceneObject* ring = engine.get(ring_);
  if (!ring && target) {
    ring = &engine.create("focusRing");
    ring->sprite = Sprite{};
    ring->sprite->collection = "common";
    ring->sprite->sortingOrder = kRingOrder;
    ring->setSpriteName("focus_ring");
    ring_ = ring->id();
  }
  if (!ring) return;
  ring->setActive(target != nullptr);
  if (!target) return;
  const WorldRect area = shownArea(engine, *target);
  const Vec2 c = middle(area);
  constexpr float kMargin = 0.3f;  // world units round the object
  ring->localPosition = {c.x, c.y, -9};
  ring->localScale = {area.width() + kMargin, area.height() + kMargin, 1};
}

std::optional<std::string> Focus::focusedName(const Engine& engine) const {
  if (held_) return places_.empty() ? std::nullopt : std::optional(places_[place_].name);
  const SceneObject* o = engine.get(ringTarget(engine));
  return o ? std::optional<std::string>(o->name()) : std::nullopt;
}

std::optional<std::string> Focus::heldName(const Engine& engine) const {
  const SceneObject* o = engine.get(held_);
  return o ? std::optional<std::string>(o->name()) : std::nullopt;
}

}  // namespace pw
