#pragma once
// A behaviour: game code attached to a scene object. The engine drives its lifecycle
// (created, enabled, start, per frame, disabled, destroyed), delivers pointer and contact
// events, resumes its timed sequences and dispatches named calls to it.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/callable.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_id.h"
#include "platform/scene/task.h"

namespace pw {

class Engine;
class SceneObject;
struct TweenRow;

// Thrown when a step needs a scene object that is not there: the engine ends the step
// quietly at that point, and the chain that depended on the object stops.
class MissingObject : public std::runtime_error {
 public:
  explicit MissingObject(std::string_view name)
      : std::runtime_error("no object \"" + std::string(name) + "\""), name_(name) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// What the control protocol shows of a button.
struct ButtonInfo {
  bool enabled = false;
  std::string down, up, target;
  int number = 0;
};

// What keys and a switch can do with an object: tap it, or pick it up and put it down.
enum class FocusKind { none, tap, drag };

// A place where an object held by keys or a switch can be put down: the object that shows
// it (the focus ring goes round it) and the world point the held object is brought to.
struct DropPlace {
  std::string name;
  Vec2 at;
};

// A named call that scene data wires up; checked when the scene loads.
struct Wiring {
  ObjectId target;
  std::string member;
  bool withInt = false;
};

class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual std::string_view className() const = 0;

  // Lifecycle, in the order the engine calls them.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // The pointer went down on this object's collider, is held (every frame after the
  // press), went up.
  virtual void onPress() {}
  virtual void onDrag() {}
  virtual void onRelease() {}
  // On every fixed physics step while this object's collider overlaps another one.
  virtual void onContactStay(const std::string& /*otherTag*/, const std::string& /*otherName*/) {}

  virtual const Callable* findCall(std::string_view) const { return nullptr; }
  virtual const Field* findField(std::string_view) const { return nullptr; }
  virtual std::optional<ButtonInfo> buttonInfo() const { return std::nullopt; }
  virtual void wiring(std::vector<Wiring>&) const {}
  // What a key or a switch can do with this object now: tap it (a button that would answer
  // a tap) or pick it up (an object that can be dragged); none when it takes no tap now.
  virtual FocusKind focusKind() const { return FocusKind::none; }
  // A grown-up's control (the gate, the parents' settings): scanning passes it by.
  virtual bool forGrownUps() const { return false; }
  // A key that taps this object as a finger would, wherever the focus is (the gate's
  // digits); none by default.
  virtual std::string_view tappedByKey() const { return {}; }
  // For an object that can be dragged: where it can be put down now.
  virtual void dropPlaces(std::vector<DropPlace>&) const {}
  // Whether the class has a per-frame member of its own (PW_BEHAVIOUR works it out).
  virtual bool hasUpdate() const { return true; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool removed() const { return removed_; }
  bool started() const { return started_; }
  ObjectId objectId() const { return object_; }

  // Starts a timed sequence; it runs at once up to its first wait.
  void startSequence(Task t);
  void resumeDueSequences();
  void dropSequences();  // only while nothing of this behaviour runs

 protected:
  Engine& engine() const { return *engine_; }
  SceneObject* self() const;
  SceneObject* find(std::string_view name) const;
  // The object of that name; when there is none the current step ends here.
  SceneObject& need(std::string_view name) const;
  // Starts a tween on the named object (the step ends when it is missing); its completion
  // goes to this behaviour's object unless the row names a receiver.
  void tween(const TweenRow& row) const;
  WaitAwaiter wait(double seconds) const;
  WaitAwaiter waitRealtime(double seconds) const;
  WaitAwaiter nextFrame() const;

 private:
  friend class SceneObject;
  friend class Engine;
  Engine* engine_ = nullptr;
  ObjectId object_;
  bool enabled_ = true;
  bool started_ = false;
  bool removed_ = false;
  bool updates_ = true;  // hasUpdate(), asked once
  // The engine's press count when attached: a press already held then is not its own.
  std::uint64_t attachedAtPress_ = 0;
  std::vector<Task> tasks_;
};

// Whether two static members are one function: a class that declares no table of its own
// names its base's. Asked at run time (a compare the optimiser folds): some builds (GCC with
// the undefined-behaviour checks) refuse to compare two functions' addresses while compiling.
template <auto F, auto G>
bool sameFunction() {
  if constexpr (std::is_same_v<decltype(F), decltype(G)>)
    return F == G;
  else
    return false;
}

// The member of that name in C's own call table; null when it has none, or no own table.
template <class C, class Base>
const Callable* ownCall(std::string_view name) {
  if constexpr (requires { C::callTable(); }) {
    if constexpr (requires { Base::callTable(); })
      if (sameFunction<&C::callTable, &Base::callTable>()) return nullptr;
    return findOwnCall<C>(name);
  }
  return nullptr;
}

// The field of that name in C's own field table; null when it has none, or no own table.
template <class C, class Base>
const Field* ownField(std::string_view name) {
  if constexpr (requires { C::fieldTable(); }) {
    if constexpr (requires { Base::fieldTable(); })
      if (sameFunction<&C::fieldTable, &Base::fieldTable>()) return nullptr;
    static constexpr auto kTable = C::fieldTable();
    return lookupField(kTable, name);
  }
  return nullptr;
}

// The look-ups of a class's named calls and fields: its own tables first, where it declares
//   static constexpr auto callTable() { return std::array{pw::member<&C::m>("m"), ...}; }
//   static constexpr auto fieldTable() { return std::array{pw::field<&C::f>("f"), ...}; }
// then its base's. A class that declares neither passes its base's.
#define PW_TABLES(Name, Base)                                             \
 public:                                                                  \
  const ::pw::Callable* findCall(std::string_view n) const override {     \
    if (const ::pw::Callable* c = ::pw::ownCall<Name, Base>(n)) return c; \
    return Base::findCall(n);                                             \
  }                                                                       \
  const ::pw::Field* findField(std::string_view n) const override {       \
    if (const ::pw::Field* f = ::pw::ownField<Name, Base>(n)) return f;   \
    return Base::findField(n);                                            \
  }                                                                       \
                                                                          \
 private:

// Declares a behaviour class that scene data can place: its class name, whether it has a
// per-frame member, and its call and field look-ups (PW_TABLES).
#define PW_BEHAVIOUR(Name, Base)                                                  \
  PW_TABLES(Name, Base)                                                           \
 public:                                                                          \
  static constexpr std::string_view kClassName = #Name;                           \
  std::string_view className() const override {                                   \
    return kClassName;                                                            \
  }                                                                               \
  bool hasUpdate() const override {                                               \
    return !std::is_same_v<decltype(&Name::update), void (::pw::Behaviour::*)()>; \
  }                                                                               \
                                                                                  \
 private:

}  // namespace pw
