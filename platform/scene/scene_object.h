#pragma once
// A named node of the current scene: transform, hierarchy, components and behaviours.
// Changes that other parts of the engine must see (names, activity, parents,
// behaviours) go through its members, which keep the scene's indexes current.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component_slot.h"
#include "platform/scene/components.h"
#include "platform/scene/object_id.h"

namespace pw {

class Engine;

struct Transform2D {  // world = M * local + t, with z carried apart
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  float z = 0, sz = 1;
  float rotation = 0;  // world z angle, degrees
};

class SceneObject {
  // First, so that what every frame reads and writes shares one cache line.
  bool active_ = true;
  bool kept_ = false;
  bool pendingDestroy_ = false;
  ObjectId parent_;

 public:
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localRotation;  // Euler degrees, kept as set

 private:
  Engine& engine_;
  ObjectId id_;
  std::uint64_t sceneOrder_ = 0;
  std::string name_;
  std::string tag_;
  std::vector<ObjectId> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool listedCollider_ = false;  // in the world's lists of colliders and emitters
  bool listedEmitter_ = false;

 public:
  SceneObject(Engine& engine, ObjectId id, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return parent_ ? activeUnderParents() : active_; }
  void setActive(bool on);

  SceneObject* parent() const;
  bool hasParent() const { return static_cast<bool>(parent_); }
  const std::vector<ObjectId>& children() const { return children_; }
  // Reparents; with keepWorld the object stays where it is on screen.
  void setParent(SceneObject* parent, bool keepWorld = true);

  Transform2D worldTransform() const;
  // Top-level objects, the common case, take the short way.
  Vec3 worldPosition() const { return parent_ ? worldPositionUnderParents() : localPosition; }
  void setWorldPosition(const Vec3& p) {
    if (parent_)
      setWorldPositionUnderParents(p);
    else
      localPosition = p;
  }
  Vec3 worldScale() const;
  Vec3 worldRotation() const;  // the parents' z turn added to the local angles
  void setWorldRotation(const Vec3& r);

  ComponentSlot<Sprite> sprite;
  ComponentSlot<SpriteAnimation> animation;
  // The world lists the objects that have these two, for the passes that need them.
  WatchedSlot<BoxCollider, SceneObject> collider{*this};
  ComponentSlot<AudioSource> audio;
  WatchedSlot<ParticleSystem, SceneObject> particles{*this};
  ComponentSlot<Camera> camera;
  ComponentSlot<FillImage> fill;
  ComponentSlot<Text> text;
  ComponentSlot<Material> material;

  // Sounds and particles, as the game uses them.
  void playAudio();                             // from the start, the source's own clip
  void playAudioOnce(const std::string& clip);  // overlaps what already plays
  void stopAudio();
  bool audioPlaying() const;
  void playParticles();
  void stopParticles();
  void playAnimation(const std::string& clip = {});
  void stopAnimation();
  void setTint(const Color& c) {
    if (sprite) sprite->tint = c;
  }
  // Shows another picture of the sprite's own collection, by name or by identifier.
  void setSpriteName(const std::string& name);
  void setSpriteId(int id);
  // Adds a collider sized to the sprite (or 1 x 1 when there is none).
  void addColliderFromSprite(float depth = 0.2f);

  template <class T>
  T* addBehaviour() {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  void attach(std::unique_ptr<Behaviour> b);
  template <class T>
  T* behaviour() const {
    for (auto& b : behaviours_)
      if (!b->removed())
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  bool removeBehaviour() {
    if (T* t = behaviour<T>()) return remove(*t), true;
    return false;
  }
  void remove(Behaviour& b);
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Kept across scene loads; only for top-level objects.
  void keepAcrossLoads() { kept_ = true; }
  bool kept() const { return kept_; }
  void destroy();  // deferred to the end of the frame, children included
  bool pendingDestroy() const { return pendingDestroy_; }
  std::uint64_t sceneOrder() const { return sceneOrder_; }

 private:
  friend class World;
  friend class Engine;
  friend class WatchedSlot<BoxCollider, SceneObject>;
  friend class WatchedSlot<ParticleSystem, SceneObject>;
  void componentChanged();
  void notifyActiveChanged(bool nowActive);
  bool activeUnderParents() const;
  Vec3 worldPositionUnderParents() const;
  void setWorldPositionUnderParents(const Vec3& p);
  void sweepRemovedBehaviours();
};

// Where a finger presses an object: the middle of its touch area, else its position.
Vec2 touchPoint(const SceneObject& o);

}  // namespace pw
