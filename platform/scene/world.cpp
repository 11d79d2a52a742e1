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
  unindex(oldName, o.id());
  byName_[o.name()].push_back(o.id());
}

std::size_t World::sweep() {
  std::size_t gone = 0;
  std::erase_if(objects_, [](const SceneObject* o) { return o->pendingDestroy(); });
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
