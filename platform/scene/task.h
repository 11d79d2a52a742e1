#pragma once
// Timed sequences as coroutines. A Task is move-only and owned by its behaviour; dropping
// it destroys the coroutine frame, so nothing resumes into a behaviour that is gone.
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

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
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WakeCondition wake;
    Handle parent;  // the sequence that awaits this one
    Handle child;   // the sequence this one awaits
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) const noexcept {
        if (Handle p = h.promise().parent) {
          p.promise().child = {};
          return p;  // the awaiting sequence goes on in the same frame
        }
        return std::noop_coroutine();
      }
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
  void resume() {
    if (!done()) leaf().resume();
  }

  // co_await another sequence: it runs at once and the awaiting one goes on when it ends.
  auto operator co_await() && noexcept {
    struct Awaiter {
      Task child;
      bool await_ready() const noexcept { return child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        child.handle_.promise().parent = parent;
        parent.promise().child = child.handle_;
        return child.handle_;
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
