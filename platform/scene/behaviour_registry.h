/*
 * Maps class names to factories, so a behaviour can be created from a name known only at run time.
 */
#pragma once
// Behaviour classes by name, so that scene data can place them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/behaviour.h"

namespace pw {

class BehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  template <class T>
  void add() {
    // Adding a class under a name already present replaces the earlier factory.
    factories_[std::string(T::kClassName)] = [] { return std::make_unique<T>(); };
  }
  // Returns null for an unknown name, so callers must check.
  std::unique_ptr<Behaviour> make(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  bool has(const std::string& name) const { return factories_.count(name) != 0; }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace pw
