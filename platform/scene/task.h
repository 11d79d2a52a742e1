#pragma once
// Timed sequences as coroutines. A Task is move-only and owned by its behaviour; dropping
// it destroys the coroutine frame, so nothing resumes into a behaviour that is gone.
// A sequence that awaits another, and one that ends under an awaiting one, suspends and
// Task::resume goes on with the next in a loop, instead of handing over by symmetric
// transfer: that needs tail calls, which WebAssembly in older browsers lacks.
#include <exception>
#include <string>
#include <utility>

#include "platform/scene/coroutine.h"
#include "platform/services/clock.h"
#include "platform/services/game_log.h"

namespace pw {

struct WakeCondition {
  enum class Kind { none, gameTime, realTime, nextFrame } kind = Kind::none;
  double at = 0;
  std::uint64_t afterFrame = 0;

  bool due(const Clock& c) const {
    constexpr double kSlack = 1e-9;  // sums of 1/60 steps must still meet 0.1 s exactly
    switch (kind) {
      case Kind::gameTime:
        return c.gameTime + kSlack >= at;
      case Kind::realTime:
        return c.realTime + kSlack >= at;
      case Kind::nextFrame:
        return c.frame > afterFrame;
      case Kind::none:
        return true;
    }
    return true;
  }
};

class Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    WakeCondition wake;
    Handle parent;  // the sequence that awaits this one
    Handle child;   // the sequence this one awaits
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}  // resume() goes on with the parent
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // A sequence that throws just ends; the behaviour's other work goes on.
    void unhandled_exception() noexcept {
      try {
        throw;
      } catch (const std::exception& e) {
        warnOnce(std::string("a timed sequence stopped: ") + e.what());
      } catch (...) {
        warnOnce("a timed sequence stopped");
      }
    }
  };

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  bool due(const Clock& c) const { return !done() && leaf().promise().wake.due(c); }
  // Runs the sequence until it waits or ends: an awaited sequence starts, and an awaiting
  // one goes on when its awaited one ends, all in the same frame.
  void resume() {
    if (done()) return;
    Handle h = leaf();
    for (;;) {
      h.resume();
      if (Handle child = h.promise().child; child && !child.done()) {
        h = child;  // it awaits a sequence that has not started yet
      } else if (Handle parent = h.promise().parent; h.done() && parent) {
        parent.promise().child = {};
        h = parent;
      } else {
        return;
      }
    }
  }

  // co_await another sequence: it runs at once and the awaiting one goes on when it ends.
  auto operator co_await() && noexcept {
    struct Awaiter {
      Task child;
      bool await_ready() const noexcept { return child.done(); }
      void await_suspend(Handle parent) noexcept {
        child.handle_.promise().parent = parent;
        parent.promise().child = child.handle_;  // resume() starts it
      }
      void await_resume() const noexcept {}
    };
    return Awaiter{std::move(*this)};
  }

 private:
  Handle leaf() const {
    Handle h = handle_;
    while (h.promise().child) h = h.promise().child;
    return h;
  }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaiters; they read the engine's clock, never the wall clock.
struct WaitAwaiter {
  const Clock* clock;
  WakeCondition wake;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept { h.promise().wake = wake; }
  void await_resume() const noexcept {}
};

inline WaitAwaiter waitGame(const Clock& c, double seconds) {
  return {&c, {WakeCondition::Kind::gameTime, c.gameTime + seconds, 0}};
}
inline WaitAwaiter waitReal(const Clock& c, double seconds) {
  return {&c, {WakeCondition::Kind::realTime, c.realTime + seconds, 0}};
}
inline WaitAwaiter waitFrame(const Clock& c) {
  return {&c, {WakeCondition::Kind::nextFrame, 0, c.frame}};
}

}  // namespace pw
