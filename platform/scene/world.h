#pragma once
// The objects that exist now: slot storage with generations, creation order, and the
// find-by-exact-name index, kept current through renames and destruction.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene_object.h"

namespace pw {

class World {
 public:
  explicit World(Engine& engine) : engine_(engine) {}

  SceneObject& create(std::string name);
  SceneObject* get(ObjectId id) const {
    if (!id || id.index >= slots_.size() || generations_[id.index] != id.generation) return nullptr;
    return slots_[id.index].get();
  }
  // An active, not destroyed object of that exact name if there is one, else any
  // other object of that name, else null.
  SceneObject* find(std::string_view name) const;
  // Every live object, in creation order.
  const std::vector<ObjectId>& order() const { return order_; }
  // The same objects, for the engine's passes over them. Only a sweep frees an object, so
  // within a frame's phase the first n stay valid while objects made meanwhile are added
  // at the end: index it, don't hold an iterator.
  const std::vector<SceneObject*>& objects() const { return objects_; }
  std::size_t size() const { return order_.size(); }
  // The live objects that have a collider, and those that have a particle system, in
  // creation order, whether active or not: what the contact pass and the particle field
  // walk, so that their cost follows these objects and not the whole scene.
  const std::vector<SceneObject*>& colliders() const { return colliders_; }
  const std::vector<SceneObject*>& emitters() const { return emitters_; }

  void renamed(SceneObject& o, const std::string& oldName);
  // The object's collider or particle system came, went or was replaced.
  void componentsChanged(SceneObject& o);
  // Frees objects marked for destruction; returns how many went.
  std::size_t sweep();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void unindex(const std::string& name, ObjectId id);

  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> slots_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> free_;
  std::vector<ObjectId> order_;
  std::vector<SceneObject*> objects_;  // in step with order_
  std::vector<SceneObject*> colliders_, emitters_;
  std::unordered_map<std::string, std::vector<ObjectId>, Hash, std::equal_to<>> byName_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace pw
