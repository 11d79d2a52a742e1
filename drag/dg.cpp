/*
 * Moves an object with the pointer and lets a station's rules act on it. Each pointer handler does
 * its own work first, then calls the rules if there are any, then raises its event, so listeners
 * see the state the rules left. Rules answer through the helpers below, and start records the rest
 * state that restore puts back.
 */
#include "drag/dg.h"

#include "drag/drag_rules.h"
#include "platform/engine.h"

void dg::start() {
  pw::SceneObject* o = self();
  myPos = o->localPosition;
  Sortorder = o->sprite ? o->sprite->sortingOrder : 0;
  // A lock takes the hit area away; an object made draggable again needs one back.
  if (!o->collider) o->addColliderFromSprite();
}

pw::Vec3 dg::pointerWorld() const {
  const pw::Vec2 p = engine().input().pointer;
  return {p.x, p.y, screenPoint.z};
}

void dg::onPress() {
  offset = self()->worldPosition() - pointerWorld();
  if (rules) rules->press(*this);
  ActionDownEvent.raise();
}

void dg::onDrag() {
  const pw::Vec3 q = pointerWorld() + offset;
  // Dragging puts the object at world depth 0; restore brings its resting depth back with the
  // local position.
  self()->setWorldPosition({q.x, q.y, 0});
  if (rules) rules->drag(*this);
  ActionMoveEvent.raise();
}

void dg::onRelease() {
  engine().device().cursorVisible = true;
  if (rules) rules->release(*this);
  ActionUpEvent.raise();
}

void dg::dropPlaces(std::vector<pw::DropPlace>& out) const {
  if (rules) rules->dropPlaces(*this, out);
}

bool dg::ownIs(std::string_view name) const {
  const pw::SceneObject* o = self();
  return o && o->name() == name;
}

bool dg::tint(std::string_view name, float alpha) const {
  pw::SceneObject* o = find(name);
  if (o) o->setTint(pw::white(alpha));
  return o != nullptr;
}

// True means the object exists, even if it has no sprite whose order could change.
bool dg::order(std::string_view name, int k) const {
  pw::SceneObject* o = find(name);
  if (o && o->sprite) o->sprite->sortingOrder = k;
  return o != nullptr;
}

void dg::orderOwn(int k) const {
  if (pw::SceneObject* o = self(); o->sprite) o->sprite->sortingOrder = k;
}

void dg::restore() const {
  orderOwn(Sortorder);
  self()->localPosition = myPos;
}

void dg::lock() {
  pw::SceneObject* o = self();
  o->collider.reset();
  o->remove(*this);  // swept at the end of the frame; no handler reaches it before then
}

void addPlace(const dg& d, std::string_view name, std::vector<pw::DropPlace>& out) {
  if (const pw::SceneObject* o = d.named(name)) {
    const pw::Vec3 p = o->worldPosition();
    out.push_back({std::string(name), {p.x, p.y}});
  }
}

bool inDropWindow(const pw::Vec3& a, const pw::Vec3& t) {
  constexpr float kHalf = 0.7f;
  // The comparisons are strict and ignore z: for a target at x = 2, an x of 2.5 passes and 2.8
  // fails.
  return a.x > t.x - kHalf && a.y > t.y - kHalf && a.x < t.x + kHalf && a.y < t.y + kHalf;
}
