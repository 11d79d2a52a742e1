/*
 * Creates, finds, renames and frees scene objects, keeping several views of the same set in step.
 * An object lives in a slot, and its id pairs the slot with a generation. Creation fills the slot,
 * order and name lists, while the collider and emitter lists follow componentsChanged. Destruction
 * is only a mark until sweep takes the object out of the lists and frees its slot.
 */
#include "platform/scene/world.h"

#include <algorithm>

namespace pw {

SceneObject& World::create(std::string name) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    generations_.push_back(0);
  }
  // Raising the generation first makes ids held from the slot's former object fail in get().
  ObjectId id{index, ++generations_[index]};
  slots_[index] = std::make_unique<SceneObject>(engine_, id, name);
  slots_[index]->sceneOrder_ = nextOrder_++;
  order_.push_back(id);
  objects_.push_back(slots_[index].get());
  byName_[std::move(name)].push_back(id);
  return *slots_[index];
}

SceneObject* World::find(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  SceneObject* fallback = nullptr;
  for (ObjectId id : it->second) {
    SceneObject* o = get(id);
    if (!o || o->pendingDestroy()) continue;
    if (o->activeInHierarchy()) return o;
    if (!fallback) fallback = o;
  }
  return fallback;
}

void World::unindex(const std::string& name, ObjectId id) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  std::erase(it->second, id);
  if (it->second.empty()) byName_.erase(it);
}

void World::renamed(SceneObject& o, const std::string& oldName) {
  // o has its new name already, so the old one must be passed in; o joins the new name's list
  // last.
  unindex(oldName, o.id());
  byName_[o.name()].push_back(o.id());
}

namespace {

// Puts the object in the list or takes it out, keeping creation order.
void relist(std::vector<SceneObject*>& list, SceneObject& o, bool has, bool& listed) {
  if (has == listed) return;
  listed = has;
  auto later = [](const SceneObject* a, const SceneObject* b) {
    return a->sceneOrder() < b->sceneOrder();
  };
  if (has)
    list.insert(std::upper_bound(list.begin(), list.end(), &o, later), &o);
  else
    std::erase(list, &o);
}

}  // namespace

void World::componentsChanged(SceneObject& o) {
  relist(colliders_, o, o.collider.has_value(), o.listedCollider_);
  relist(emitters_, o, o.particles.has_value(), o.listedEmitter_);
}

std::size_t World::sweep() {
  std::size_t gone = 0;
  const auto destroyed = [](const SceneObject* o) { return o->pendingDestroy(); };
  // These lists hold raw pointers and the test reads the object, so they are purged before any
  // slot below is reset.
  std::erase_if(objects_, destroyed);
  std::erase_if(colliders_, destroyed);
  std::erase_if(emitters_, destroyed);
  std::erase_if(order_, [&](ObjectId id) {
    SceneObject* o = get(id);
    if (!o || !o->pendingDestroy()) return false;
    unindex(o->name(), id);
    slots_[id.index].reset();
    free_.push_back(id.index);
    ++gone;
    return true;
  });
  return gone;
}

}  // namespace pw
