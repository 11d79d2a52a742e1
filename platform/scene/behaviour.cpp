/*
 * Connects a behaviour to its engine: finding objects, building tween requests, and running timed
 * sequences. A sequence starts in startSequence, stays in tasks_ while it waits, and goes on when
 * resumeDueSequences finds it due by the engine's clock.
 */
#include "platform/scene/behaviour.h"

#include "platform/engine.h"

namespace pw {

void startSequenceOn(Behaviour& b, Task t) {
  b.startSequence(std::move(t));
}

SceneObject* Behaviour::self() const {
  return engine_->world().get(object_);
}
SceneObject* Behaviour::find(std::string_view name) const {
  return engine_->find(name);
}
SceneObject& Behaviour::need(std::string_view name) const {
  if (SceneObject* o = engine_->find(name)) return *o;
  throw MissingObject(name);
}

// Turns a row into a request for the object it names. Axes the row leaves unset are not passed on.
void Behaviour::tween(const TweenRow& row) const {
  SceneObject& o = need(row.object);
  TweenRequest r;
  switch (row.kind) {
    case TweenKind::move:
      r = TweenRequest::move(o.id());
      break;
    case TweenKind::scale:
      r = TweenRequest::scale(o.id());
      break;
    case TweenKind::rotate:
      r = TweenRequest::rotate(o.id());
      break;
    case TweenKind::shakeRotation:
      r = TweenRequest::shake(o.id());
      break;
  }
  if (row.x) r.x(*row.x);
  if (row.y) r.y(*row.y);
  if (row.z) r.z(*row.z);
  r.time(row.time).delay(row.delay).ease(row.ease).loop(row.loop).inLocal(row.local);
  if (row.speed) r.atSpeed(*row.speed);
  if (!row.completion.empty()) r.then(row.completion, row.receiver ? row.receiver : object_);
  engine_->tweens().start(r);
}

WaitAwaiter Behaviour::wait(double s) const {
  return waitGame(engine_->clock(), s);
}
WaitAwaiter Behaviour::waitRealtime(double s) const {
  return waitReal(engine_->clock(), s);
}
WaitAwaiter Behaviour::nextFrame() const {
  return waitFrame(engine_->clock());
}

void Behaviour::setEnabled(bool on) {
  // Setting the same state again does nothing, so the engine hears only of real changes.
  if (on == enabled_ || removed_) return;
  enabled_ = on;
  if (engine_) engine_->behaviourEnabledChanged(*this, on);
}

void Behaviour::startSequence(Task t) {
  if (removed_ || t.done()) return;
  if (engine_) engine_->sequencesDue_ = true;
  // Stored before its first run, so the task already has its place in tasks_ if that run starts
  // others.
  tasks_.push_back(std::move(t));
  // Index, not reference: the first run may start further sequences.
  std::size_t i = tasks_.size() - 1;
  tasks_[i].resume();
}

void Behaviour::resumeDueSequences() {
  const Clock& c = engine_->clock();
  // The count is taken first: sequences started during this pass have already run to their first
  // wait and are left for a later one. Finished tasks are erased only after the loop, so the
  // indexes hold.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n && !removed_; ++i)
    if (tasks_[i].due(c)) tasks_[i].resume();
  if (!removed_) std::erase_if(tasks_, [](const Task& t) { return t.done(); });
}

void Behaviour::dropSequences() {
  tasks_.clear();
}

}  // namespace pw
