/*
 * Implements a scene node's hierarchy, transforms, activity and component controls. Parents and
 * children are linked by ObjectId and looked up in the engine's world on each use, so a link can
 * outlive its object and lookups are checked for null. World transforms are not cached: each query
 * walks up the parents. Play and stop calls mostly record state in the component and raise engine
 * flags. Removal works in two steps: objects and behaviours are marked first, and sweepNeeded_
 * asks for the cleanup.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace pw {
namespace {

// Applies the local scale, then rotation, then the parent's matrix. With a parent at (10, 0)
// turned 90 degrees (a=0, b=1, c=-1, d=0), a child at local (2, 0) lands at (10, 2).
Transform2D compose(const Transform2D& p, const SceneObject& o) {
  const float r = o.localRotation.z * kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  const float la = cs * o.localScale.x, lb = sn * o.localScale.x;
  const float lc = -sn * o.localScale.y, ld = cs * o.localScale.y;
  Transform2D w;
  w.a = p.a * la + p.c * lb;
  w.b = p.b * la + p.d * lb;
  w.c = p.a * lc + p.c * ld;
  w.d = p.b * lc + p.d * ld;
  w.tx = p.a * o.localPosition.x + p.c * o.localPosition.y + p.tx;
  w.ty = p.b * o.localPosition.x + p.d * o.localPosition.y + p.ty;
  w.z = p.z + p.sz * o.localPosition.z;
  w.sz = p.sz * o.localScale.z;
  w.rotation = p.rotation + o.localRotation.z;
  return w;
}

}  // namespace

SceneObject::SceneObject(Engine& engine, ObjectId id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)) {}

void SceneObject::setName(std::string name) {
  if (name == name_) return;
  std::string old = std::exchange(name_, std::move(name));
  engine_.world().renamed(*this, old);
}

void SceneObject::componentChanged() {
  engine_.world().componentsChanged(*this);
}

SceneObject* SceneObject::parent() const {
  return engine_.world().get(parent_);
}

// The walk ends at the first parent that no longer resolves, so an object whose parent is gone
// counts as top-level.
bool SceneObject::activeUnderParents() const {
  for (const SceneObject* o = this; o; o = o->parent())
    if (!o->active_) return false;
  return true;
}

void SceneObject::setActive(bool on) {
  if (on == active_) return;
  // Compared before and after because under an inactive parent the flag may flip without changing
  // the effective state, and then nobody is notified.
  const bool before = activeInHierarchy();
  active_ = on;
  const bool after = activeInHierarchy();
  if (before != after) notifyActiveChanged(after);
}

// Call only when this object's effective state has flipped. Children switched off themselves are
// skipped with their whole subtree, since they were inactive before and still are.
void SceneObject::notifyActiveChanged(bool nowActive) {
  engine_.activeChanged(*this, nowActive);
  for (ObjectId c : children_)
    if (SceneObject* child = engine_.world().get(c); child && child->active_)
      child->notifyActiveChanged(nowActive);
}

Transform2D SceneObject::worldTransform() const {
  const SceneObject* p = parent();
  return compose(p ? p->worldTransform() : Transform2D{}, *this);
}

Vec3 SceneObject::worldPositionUnderParents() const {
  Transform2D w = worldTransform();
  return {w.tx, w.ty, w.z};
}

void SceneObject::setWorldPositionUnderParents(const Vec3& p) {
  const SceneObject* par = parent();
  if (!par) {  // the parent is already gone this frame
    localPosition = p;
    return;
  }
  // Inverts the parent's 2x2 matrix. With a parent at x = 10 scaled by 2, a target x of 14 gives
  // dx = 4, det = 4 and a local x of 2 * 4 / 4 = 2.
  Transform2D w = par->worldTransform();
  const float det = w.a * w.d - w.b * w.c;
  if (std::abs(det) < 1e-12f) return;  // a parent squashed to nothing hides its children anyway
  const float dx = p.x - w.tx, dy = p.y - w.ty;
  localPosition.x = (w.d * dx - w.c * dy) / det;
  localPosition.y = (-w.b * dx + w.a * dy) / det;
  localPosition.z = w.sz != 0 ? (p.z - w.z) / w.sz : localPosition.z;
}

// A plain per-axis product that ignores rotation, so it can differ from the axes of
// worldTransform() when a turned child sits under an unevenly scaled parent.
Vec3 SceneObject::worldScale() const {
  Vec3 s = localScale;
  for (const SceneObject* p = parent(); p; p = p->parent())
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

Vec3 SceneObject::worldRotation() const {
  Vec3 r = localRotation;
  for (const SceneObject* p = parent(); p; p = p->parent()) r.z += p->localRotation.z;
  return r;
}

void SceneObject::setWorldRotation(const Vec3& r) {
  const SceneObject* p = parent();
  localRotation = r;
  if (p) localRotation.z = r.z - p->worldRotation().z;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent()) return;
  for (const SceneObject* p = newParent; p; p = p->parent())
    if (p == this) return;  // no cycles
  const bool wasActive = activeInHierarchy();
  // Must be read before the links change, as these getters go through the current parent.
  const Vec3 pos = worldPosition(), rot = worldRotation(), scale = worldScale();
  if (SceneObject* old = parent()) std::erase(old->children_, id_);
  parent_ = newParent ? newParent->id() : ObjectId{};
  if (newParent) newParent->children_.push_back(id_);
  if (keepWorld) {
    setWorldPosition(pos);
    setWorldRotation(rot);
    const Vec3 ps = newParent ? newParent->worldScale() : Vec3{1, 1, 1};
    // A zero parent scale cannot be divided out, so that axis takes the old world scale as its
    // local one.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
  }
  if (newParent) kept_ = false;  // only top-level objects are kept across loads
  // Comes last, so that listeners see the new links and transform.
  if (activeInHierarchy() != wasActive) notifyActiveChanged(!wasActive);
}

void SceneObject::playAudio() {
  if (!audio) return;
  audio->playing = true;
  // The two pending flags exclude each other: the later of a play and a stop in the same frame
  // wins.
  audio->pendingPlay = true;
  audio->pendingStop = false;
  audio->startedAt = engine_.clock().gameTime;
  ++audio->playCount;
  engine_.audioAsked_ = engine_.componentsDue_ = true;
}
// Leaves playing untouched, so audioPlaying() does not report one-shots.
void SceneObject::playAudioOnce(const std::string& clip) {
  if (!audio || clip.empty()) return;
  audio->pendingOneShots.push_back(clip);
  ++audio->playCount;
  engine_.audioAsked_ = true;
}
void SceneObject::stopAudio() {
  if (!audio) return;
  audio->playing = false;
  audio->pendingStop = true;
  audio->pendingPlay = false;
  engine_.audioAsked_ = true;
}
bool SceneObject::audioPlaying() const {
  return audio && audio->playing;
}

void SceneObject::playParticles() {
  if (!particles) return;
  particles->playing = true;
  particles->startedAt = engine_.clock().gameTime;
  ++particles->playCount;
}
void SceneObject::stopParticles() {
  if (particles) particles->playing = false;
}

void SceneObject::playAnimation(const std::string& clip) {
  if (!animation) return;
  // An empty name falls back to the default clip, then to the first entry of clips. A name given
  // by the caller is stored without checking that it exists.
  animation->playing = clip.empty() ? animation->defaultClip : clip;
  if (animation->playing.empty() && !animation->clips.empty())
    animation->playing = animation->clips.begin()->first;
  animation->elapsed = 0;
  engine_.componentsDue_ = true;
}
void SceneObject::stopAnimation() {
  if (animation) animation->playing.clear();
}

void SceneObject::setSpriteName(const std::string& name) {
  if (!sprite) return;
  sprite->name = name;
  const SpriteInfo* info = engine_.sprites().sprite(sprite->collection, name);
  // An unknown name is kept with id -1; setSpriteId does the reverse, keeping the id and clearing
  // the name.
  sprite->id = info ? info->id : -1;
}

void SceneObject::setSpriteId(int id) {
  if (!sprite) return;
  const SpriteCollection* c = engine_.sprites().collection(sprite->collection);
  const SpriteInfo* info = c ? c->byId(id) : nullptr;
  sprite->id = id;
  sprite->name = info ? info->name : std::string();
}

// Replaces an existing collider. A 2 x 4 sprite with its pivot at (0, 0) gets its centre at (1,
// 2); a pivot of (0.5, 0.5) gives (0, 0).
void SceneObject::addColliderFromSprite(float depth) {
  BoxCollider c;
  c.size = {1, 1, depth};
  if (sprite)
    if (const SpriteInfo* info = engine_.sprites().sprite(sprite->collection, sprite->name)) {
      c.size = {info->size.x, info->size.y, depth};
      // Over the picture, wherever its pivot sits.
      c.center = {(0.5f - info->pivot.x) * info->size.x, (0.5f - info->pivot.y) * info->size.y, 0};
    }
  collider = c;
}

void SceneObject::attach(std::unique_ptr<Behaviour> b) {
  Behaviour& ref = *b;
  // Engine and object id are set before attached() runs, so the behaviour can already reach both
  // there.
  ref.engine_ = &engine_;
  ref.object_ = id_;
  behaviours_.push_back(std::move(b));
  engine_.attached(*this, ref);
}

void SceneObject::remove(Behaviour& b) {
  if (b.removed_) return;
  const bool wasLive = b.enabled_ && activeInHierarchy();
  // Marked before the callbacks, so a nested remove() returns at once and behaviour<T>() no longer
  // finds it. The instance stays in behaviours_ until the sweep, which keeps references valid
  // during the callbacks.
  b.removed_ = true;
  if (wasLive) b.onDisable();
  b.onDestroy();
  engine_.sweepNeeded_ = true;
}

void SceneObject::destroy() {
  if (pendingDestroy_) return;
  // Set before descending, so a repeated call does no work.
  pendingDestroy_ = true;
  engine_.sweepNeeded_ = true;
  for (ObjectId c : children_)
    if (SceneObject* child = engine_.world().get(c)) child->destroy();
}

// Frees the marked behaviours, so pointers to them dangle from here on.
void SceneObject::sweepRemovedBehaviours() {
  std::erase_if(behaviours_, [](const std::unique_ptr<Behaviour>& b) { return b->removed(); });
}

Vec2 touchPoint(const SceneObject& o) {
  // The collider centre is a local offset, so it turns and scales with the object.
  const Transform2D w = o.worldTransform();
  const Vec3 c = o.collider ? o.collider->center : Vec3{};
  return {w.a * c.x + w.c * c.y + w.tx, w.b * c.x + w.d * c.y + w.ty};
}

}  // namespace pw
