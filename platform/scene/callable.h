#pragma once
// Named calls. Every behaviour class lists the members that buttons, tween completions
// and scene data may call by name; an integer argument sent to a member without a
// parameter is dropped, and a member that returns a Task starts it as a timed sequence.
#include <array>
#include <span>
#include <string_view>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

#include "platform/scene/task.h"

namespace pw {

class Behaviour;

struct Callable {
  std::string_view name;
  bool takesInt = false;
  void (*invoke)(Behaviour&, int arg) = nullptr;
  std::string_view key;  // which member: memberKey<M>()
};

// A text that differs for every member (the compiler's own name of this function, which
// spells out M), so that a table entry can be matched to its member at compile time. A
// standard library without source_location (libc++ 13) has the compiler say it itself.
template <auto M>
consteval std::string_view memberKey() {
#ifdef __cpp_lib_source_location
  return std::source_location::current().function_name();
#else
  return __PRETTY_FUNCTION__;
#endif
}

void startSequenceOn(Behaviour& b, Task t);  // defined with Behaviour

template <class F>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
  using Class = C;
  static constexpr bool takesInt = false;
};
template <class C>
struct MemberTraits<void (C::*)(int)> {
  using Class = C;
  static constexpr bool takesInt = true;
};
template <class C>
struct MemberTraits<Task (C::*)()> {
  using Class = C;
  static constexpr bool takesInt = false;
};
template <class C>
struct MemberTraits<Task (C::*)(int)> {
  using Class = C;
  static constexpr bool takesInt = true;
};

template <auto M>
constexpr Callable member(std::string_view name) {
  using Traits = MemberTraits<decltype(M)>;
  using C = typename Traits::Class;
  return {name, Traits::takesInt,
          [](Behaviour& b, [[maybe_unused]] int arg) {
            C& self = static_cast<C&>(b);
            if constexpr (std::is_same_v<decltype(M), Task (C::*)()>) {
              startSequenceOn(b, (self.*M)());
            } else if constexpr (std::is_same_v<decltype(M), Task (C::*)(int)>) {
              startSequenceOn(b, (self.*M)(arg));
            } else if constexpr (Traits::takesInt) {
              (self.*M)(arg);
            } else {
              (self.*M)();
            }
          },
          memberKey<M>()};
}

inline const Callable* lookupCall(std::span<const Callable> table, std::string_view name) {
  for (const Callable& c : table)
    if (c.name == name) return &c;
  return nullptr;
}

// A behaviour class lists its callable members once, in
//   static constexpr auto callTable() { return std::array{pw::member<&C::m>("m"), ...}; }
// and PW_BEHAVIOUR (or PW_TABLES) writes its findCall, which looks there first.
template <class C>
const Callable* findOwnCall(std::string_view name) {
  static constexpr auto kTable = C::callTable();
  return lookupCall(kTable, name);
}

// The name under which a member is called: the one its class's table gives it. A member
// missing from the table does not compile, so no completion can name a member that is not
// there.
template <auto M>
consteval std::string_view nameOf() {
  using C = typename MemberTraits<decltype(M)>::Class;
  for (const Callable& c : C::callTable())
    if (c.key == memberKey<M>()) return c.name;
  throw "this member is not in its class's call table";
}

// A member named for a later call (a tween's completion), checked when it is compiled.
class CallName {
 public:
  constexpr CallName() = default;
  constexpr std::string_view name() const { return name_; }
  constexpr bool empty() const { return name_.empty(); }

 private:
  template <auto M>
  friend constexpr CallName call();
  constexpr explicit CallName(std::string_view n) : name_(n) {}
  std::string_view name_;
};

template <auto M>
constexpr CallName call() {
  constexpr std::string_view n = nameOf<M>();
  return CallName(n);
}

}  // namespace pw
