#pragma once
// Named calls. Every behaviour class lists the members that buttons, tween completions
// and scene data may call by name; an integer argument sent to a member without a
// parameter is dropped, and a member that returns a Task starts it as a timed sequence.
#include <span>
#include <string_view>

#include "task.h"

namespace pw {

class Behaviour;

struct Callable {
  std::string_view name;
  bool takesInt = false;
  void (*invoke)(Behaviour&, int arg) = nullptr;
};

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
  return {name, Traits::takesInt, [](Behaviour& b, [[maybe_unused]] int arg) {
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
          }};
}

inline const Callable* lookupCall(std::span<const Callable> table, std::string_view name) {
  for (const Callable& c : table)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace pw
