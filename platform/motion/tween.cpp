#include "platform/motion/tween.h"

#include <algorithm>

#include "platform/engine.h"

namespace pw {

bool TweenRequest::sameSettings(const TweenRequest& o) const {
  return object == o.object && kind == o.kind && target == o.target && axes[0] == o.axes[0] &&
         axes[1] == o.axes[1] && axes[2] == o.axes[2] && isLocal == o.isLocal &&
         seconds == o.seconds && unitsPerSecond == o.unitsPerSecond &&
         delaySeconds == o.delaySeconds && curve == o.curve && loopMode == o.loopMode &&
         onComplete.name() == o.onComplete.name() && onCompleteTarget == o.onCompleteTarget;
}

void TweenService::start(const TweenRequest& r) {
  Tween t;
  t.object = r.object;
  t.kind = r.kind;
  std::copy(std::begin(r.axes), std::end(r.axes), t.axes);
  t.isLocal = r.isLocal;
  t.curve = r.curve;
  tweens_.push_back(t);
  requests_.push_back({r, r.delaySeconds, engine_.clock().frame});
  ++perObject_[r.object];
}

void TweenService::stopAll(ObjectId o) {
  for (Tween& t : tweens_)
    if (t.object == o) kill(t);
}
void TweenService::pauseAll(ObjectId o) {
  for (Tween& t : tweens_)
    if (t.object == o) t.paused = true;
}
void TweenService::resumeAll(ObjectId o) {
  for (Tween& t : tweens_)
    if (t.object == o) t.paused = false;
}
int TweenService::runningCount(ObjectId o) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
    return t.object == o && t.begun && !t.dead;
  }));
}

Vec3 TweenService::current(const Tween& t, const SceneObject* o) const {
  switch (t.kind) {
    case TweenKind::move:
      return t.isLocal ? o->localPosition : o->worldPosition();
    case TweenKind::scale:
      return o->localScale;
    case TweenKind::rotate:
      return t.isLocal ? o->localRotation : o->worldRotation();
    case TweenKind::shakeRotation:
      return o->localRotation;
  }
  return {};
}

// Same kind on the same object: an identical running request makes this one void, a
// differing one is replaced by it.
bool TweenService::begin(std::size_t i) {
  const TweenRequest req = requests_[i].req;
  for (std::size_t j = 0; perObject_[req.object] > 1 && j < tweens_.size(); ++j) {
    Tween& other = tweens_[j];
    if (j == i || other.dead || !other.begun || other.object != req.object ||
        other.kind != req.kind)
      continue;
    if (requests_[j].req.sameSettings(req)) return false;
    kill(other);
  }
  Tween& t = tweens_[i];
  t.begun = true;
  t.from = current(t, engine_.world().get(req.object));
  t.to = t.from;
  for (int a = 0; a < 3; ++a)
    if (req.axes[a]) (&t.to.x)[a] = (&req.target.x)[a];
  if (req.kind == TweenKind::shakeRotation) t.to = req.target;  // the shake amount
  if (req.unitsPerSecond && *req.unitsPerSecond > 0)
    t.duration = (t.to - t.from).length() / *req.unitsPerSecond;
  else
    t.duration = req.seconds;
  return true;
}

void TweenService::apply(Tween& t, SceneObject* o, float f) {
  if (t.kind == TweenKind::shakeRotation) {
    Vec3 r = t.from;
    float fade = 1 - f;
    for (int a = 0; a < 3; ++a) {
      float amount = (&t.to.x)[a] * fade;
      if (amount != 0) (&r.x)[a] += engine_.random().range(-amount, amount);
    }
    o->localRotation = f >= 1 ? t.from : r;
    return;
  }
  const float along = t.reversed ? 1 - f : f;
  const float e = applyEase(t.curve, along);
  Vec3 v = t.curve == Ease::punch ? t.from + (t.to - t.from) * e : lerp(t.from, t.to, e);
  if (t.curve != Ease::punch && (along <= 0 || along >= 1)) v = along <= 0 ? t.from : t.to;
  // Only the axes the request names change; an object with no parent has its world
  // values in its local ones, which are written in place.
  auto write = [&](Vec3& field) {
    if (t.axes[0]) field.x = v.x;
    if (t.axes[1]) field.y = v.y;
    if (t.axes[2]) field.z = v.z;
  };
  const bool inPlace = t.isLocal || !o->hasParent();
  switch (t.kind) {
    case TweenKind::move:
      if (inPlace) {
        write(o->localPosition);
      } else {
        Vec3 now = o->worldPosition();
        write(now);
        o->setWorldPosition(now);
      }
      break;
    case TweenKind::scale:
      write(o->localScale);
      break;
    case TweenKind::rotate:
      if (inPlace) {
        write(o->localRotation);
      } else {
        Vec3 now = o->worldRotation();
        write(now);
        o->setWorldRotation(now);
      }
      break;
    case TweenKind::shakeRotation:
      break;
  }
}

void TweenService::advance(double dt) {
  // Index loop: completions may start tweens, which append; those begin at once, taking
  // their start values, and first move on the next frame.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].dead) continue;
    SceneObject* o = engine_.world().get(tweens_[i].object);
    if (!o || o->pendingDestroy()) {
      kill(tweens_[i]);
      continue;
    }
    if (tweens_[i].paused || !o->activeInHierarchy()) continue;
    double step = dt;
    if (!tweens_[i].begun) {
      // A request counts time from the frame after it was made: at time t + T it has
      // run for T.
      Request& r = requests_[i];
      if (r.requestedFrame != engine_.clock().frame) r.delayLeft -= dt;
      if (r.delayLeft > 1e-5) continue;           // float delays, as above
      step = r.delayLeft < 0 ? -r.delayLeft : 0;  // leftover of the frame
      if (!begin(i)) {
        kill(tweens_[i]);
        continue;
      }
    }
    tweens_[i].elapsed += step;
    for (int legs = 0; !tweens_[i].dead; ++legs) {
      Tween& t = tweens_[i];
      // Times come in as floats (0.8f is 0.800000012): a leg ends within a whisker of it.
      const double slack = 1e-5 * std::max(1.0, t.duration);
      if (t.elapsed + slack < t.duration) {
        apply(t, o, static_cast<float>(t.elapsed / t.duration));
        break;
      }
      apply(t, o, 1);
      const TweenRequest& req = requests_[i].req;
      const Loop mode = req.loopMode;
      const CallName member = req.onComplete;
      const ObjectId target = req.onCompleteTarget;
      if (mode == Loop::none) {
        kill(t);
      } else {
        t.elapsed = t.duration > 0 ? t.elapsed - t.duration : 0;
        if (mode == Loop::pingPong) t.reversed = !t.reversed;
        if (mode == Loop::loop) apply(t, o, 0);
      }
      if (!member.empty()) {
        engine_.call(target ? target : tweens_[i].object, member);
        o = engine_.world().get(tweens_[i].object);  // the call may have destroyed it
        if (!o) break;
      }
      if (legs > 0 || tweens_[i].duration <= 0) break;  // at most two legs a frame
    }
  }
  // Most frames end none: the sweep over every tween is made only when one did.
  if (!anyDead_) return;
  anyDead_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].dead) {
      if (--perObject_[tweens_[i].object] <= 0) perObject_.erase(tweens_[i].object);
      continue;
    }
    if (kept != i) {
      tweens_[kept] = tweens_[i];
      requests_[kept] = std::move(requests_[i]);
    }
    ++kept;
  }
  tweens_.resize(kept);
  requests_.resize(kept);
}

}  // namespace pw
