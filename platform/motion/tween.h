#pragma once
// The tweening service: moves, scales, turns and shakes objects over time. A tween is a
// plain value bound to an object id; it dies with its object.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/motion/ease.h"
#include "platform/scene/callable.h"
#include "platform/scene/object_id.h"

namespace pw {

class Engine;
class SceneObject;

enum class TweenKind : std::uint8_t { move, scale, rotate, shakeRotation };
enum class Loop : std::uint8_t { none, loop, pingPong };

// One request, written as a chain with the modifiers a tween row has:
//   TweenRequest::move(id).x(1).time(0.5).then(pw::call<&Door::opened>(), id).
// What a running tween reads every frame comes first, packed.
struct TweenRequest {
  ObjectId object;
  TweenKind kind = TweenKind::move;
  bool axes[3] = {false, false, false};  // which coordinates the target sets
  bool isLocal = false;
  Loop loopMode = Loop::none;
  Ease curve = Ease::easeOutExpo;
  Vec3 target;
  float seconds = 1;
  std::optional<float> unitsPerSecond;  // replaces the time: distance / speed
  float delaySeconds = 0;
  CallName onComplete;
  ObjectId onCompleteTarget;

  static TweenRequest move(ObjectId o) { return make(o, TweenKind::move); }
  static TweenRequest scale(ObjectId o) { return make(o, TweenKind::scale); }
  static TweenRequest rotate(ObjectId o) { return make(o, TweenKind::rotate); }
  static TweenRequest shake(ObjectId o) { return make(o, TweenKind::shakeRotation); }

  TweenRequest& x(float v) { return set(0, v); }
  TweenRequest& y(float v) { return set(1, v); }
  TweenRequest& z(float v) { return set(2, v); }
  TweenRequest& to(const Vec3& v) { return set(0, v.x).set(1, v.y).set(2, v.z); }
  TweenRequest& inLocal(bool on = true) { return isLocal = on, *this; }
  TweenRequest& time(float s) { return seconds = s, *this; }
  TweenRequest& atSpeed(float s) { return unitsPerSecond = s, *this; }
  TweenRequest& delay(float s) { return delaySeconds = s, *this; }
  TweenRequest& ease(Ease e) { return curve = e, *this; }
  TweenRequest& loop(Loop l) { return loopMode = l, *this; }
  TweenRequest& then(CallName member, ObjectId target) {
    onComplete = member;
    onCompleteTarget = target;
    return *this;
  }

  bool sameSettings(const TweenRequest& o) const;

 private:
  static TweenRequest make(ObjectId o, TweenKind k) {
    TweenRequest r;
    r.object = o;
    r.kind = k;
    return r;
  }
  TweenRequest& set(int axis, float v) {
    (&target.x)[axis] = v;
    axes[axis] = true;
    return *this;
  }
};

// A tween as game code writes it: one row of a tween table, object, target, time, delay,
// ease and loop, then the member its completion calls.
//   tween(pw::moveTo("lid", {1, 2}, 0.5f, 0, Ease::easeOutBounce).then(pw::call<&Box::opened>()));
// A coordinate the row leaves out keeps its value.
struct TweenRow {
  std::string object{};  // owned: a row may be built from a name made on the spot
  TweenKind kind = TweenKind::move;
  std::optional<float> x{}, y{}, z{};
  float time = 1;
  std::optional<float> speed{};
  float delay = 0;
  Ease ease = Ease::linear;
  Loop loop = Loop::none;
  bool local = false;
  CallName completion{};
  ObjectId receiver{};  // whose behaviours get the completion; empty: the tween's starter

  TweenRow then(CallName member, ObjectId to = {}) const {
    TweenRow r = *this;
    r.completion = member;
    r.receiver = to;
    return r;
  }
  // The target in the parent's coordinates.
  TweenRow inLocal() const {
    TweenRow r = *this;
    r.local = true;
    return r;
  }
  // Units (or degrees) per second in place of the time.
  TweenRow atSpeed(float unitsPerSecond) const {
    TweenRow r = *this;
    r.speed = unitsPerSecond;
    return r;
  }
};

inline TweenRow tweenRow(TweenKind kind, std::string_view object, std::optional<float> x,
                         std::optional<float> y, std::optional<float> z, float time, float delay,
                         Ease ease, Loop loop) {
  TweenRow r;
  r.object = std::string(object);
  r.kind = kind;
  r.x = x;
  r.y = y;
  r.z = z;
  r.time = time;
  r.delay = delay;
  r.ease = ease;
  r.loop = loop;
  return r;
}
inline TweenRow moveTo(std::string_view object, Vec2 xy, float time, float delay = 0,
                       Ease ease = Ease::linear, Loop loop = Loop::none) {
  return tweenRow(TweenKind::move, object, xy.x, xy.y, {}, time, delay, ease, loop);
}
inline TweenRow scaleTo(std::string_view object, Vec2 xy, float time, float delay = 0,
                        Ease ease = Ease::linear, Loop loop = Loop::none) {
  return tweenRow(TweenKind::scale, object, xy.x, xy.y, {}, time, delay, ease, loop);
}
inline TweenRow turnTo(std::string_view object, float z, float time, float delay = 0,
                       Ease ease = Ease::linear, Loop loop = Loop::none) {
  return tweenRow(TweenKind::rotate, object, {}, {}, z, time, delay, ease, loop);
}
// Shakes about the z axis by up to the given degrees, dying away over the time.
inline TweenRow shakeBy(std::string_view object, float z, float time, float delay = 0,
                        Ease ease = Ease::linear, Loop loop = Loop::none) {
  return tweenRow(TweenKind::shakeRotation, object, {}, {}, z, time, delay, ease, loop);
}

class TweenService {
 public:
  explicit TweenService(Engine& engine) : engine_(engine) {}

  void start(const TweenRequest& r);
  void stopAll(ObjectId o);
  void pauseAll(ObjectId o);
  void resumeAll(ObjectId o);
  int runningCount(ObjectId o) const;  // begun, past their delay
  std::size_t size() const { return tweens_.size(); }

  // One frame: delays count down, tweens begin (taking their start values) and advance;
  // every finished leg calls its completion.
  void advance(double dt);

 private:
  // What a running tween reads every frame, in one cache line of its own: the request's
  // object and shape, its progress and its ends.
  struct alignas(64) Tween {
    ObjectId object;
    TweenKind kind = TweenKind::move;
    bool axes[3] = {false, false, false};
    bool isLocal = false;
    Ease curve = Ease::linear;
    bool begun = false;
    bool dead = false;
    bool paused = false;
    bool reversed = false;
    double elapsed = 0;
    double duration = 0;
    Vec3 from, to;
  };
  // The rest, beside it, read when it begins or ends a leg.
  struct Request {
    TweenRequest req;
    double delayLeft = 0;
    std::uint64_t requestedFrame = 0;  // the frame it was asked for counts no time of it
  };
  void kill(Tween& t) {
    t.dead = true;
    anyDead_ = true;
  }
  bool begin(std::size_t i);
  void apply(Tween& t, SceneObject* o, float f);
  Vec3 current(const Tween& t, const SceneObject* o) const;

  Engine& engine_;
  std::vector<Tween> tweens_;
  std::vector<Request> requests_;  // in step with tweens_
  bool anyDead_ = false;           // some tween is to be swept at the end of the frame
  std::unordered_map<ObjectId, int> perObject_;  // live tweens per object: most have one
};

}  // namespace pw
