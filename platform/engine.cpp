// The engine's frame: each phase that step() names, in its order, with the lifecycles the
// phases share. One file, as the frame's order is meant to read in one place.
#include "platform/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_data_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/sound/sound_bank.h"

namespace pw {

// Game code that throws must not take the frame, or the child's game, with it: the member
// ends there, the engine warns once and goes on.
template <class F>
void guarded(const Behaviour& b, const char* what, F&& f) {
  try {
    f();
  } catch (const MissingObject& e) {
    warnOnce(std::string(b.className()) + " " + what + " ended: " + e.what());
  } catch (const std::exception& e) {
    warnOnce(std::string(b.className()) + " " + what + " failed: " + e.what());
  } catch (...) {
    warnOnce(std::string(b.className()) + " " + what + " failed");
  }
}

Engine::Engine(EngineConfig config, const BehaviourRegistry& registry)
    : config_(std::move(config)),
      registry_(registry),
      world_(*this),
      tweens_(*this),
      random_(config_.seed),
      prefs_(config_.settings ? Prefs(config_.settings()) : Prefs(config_.dataDir)),
      texts_(config_.language) {
  auto local = std::make_unique<LocalAds>(prefs_, clock_.gameTime);
  localAds_ = local.get();
  ads_ = std::move(local);
  sprites_ = config_.sprites ? config_.sprites : readSprites(config_.sceneRoot / "sprites");
}

double Engine::clipLength(const std::string& clip) const {
  return sounds()->length(clip);
}

const std::shared_ptr<const SoundBank>& Engine::sounds() const {
  if (!sounds_)
    sounds_ = config_.sounds ? config_.sounds
                             : std::make_shared<const SoundBank>(config_.sceneRoot / "sounds");
  return sounds_;
}

Engine::~Engine() {
  // End every object's behaviours while the services they may touch still exist.
  for (ObjectId id : world_.order())
    if (SceneObject* o = world_.get(id)) o->pendingDestroy_ = true;
  sweepNeeded_ = true;  // without it the sweep returns at once and no end member runs
  sweep();
}

void Engine::setAds(std::unique_ptr<AdService> ads) {
  localAds_ = dynamic_cast<LocalAds*>(ads.get());
  ads_ = std::move(ads);
}

int Engine::sceneIndex() const {
  auto it = std::find(config_.sceneList.begin(), config_.sceneList.end(), sceneName_);
  return it == config_.sceneList.end() ? -1 : static_cast<int>(it - config_.sceneList.begin());
}

template <class F>
void Engine::forEachBehaviour(F&& f) {
  // Objects made meanwhile wait for the next frame; behaviours may be added to the ones
  // visited, so their count is read afresh.
  for (std::size_t k = 0, n = world_.objects().size(); k < n; ++k) {
    SceneObject* o = world_.objects()[k];
    for (std::size_t i = 0;
         !o->pendingDestroy() && o->activeInHierarchy() && i < o->behaviours_.size(); ++i) {
      Behaviour& b = *o->behaviours_[i];
      if (!b.removed() && b.enabled()) f(b);
    }
  }
}

void Engine::audioRequestsTaken() {
  if (!audioAsked_) return;
  audioAsked_ = false;
  for (SceneObject* o : world_.objects())
    if (o->audio) {
      o->audio->pendingOneShots.clear();
      o->audio->pendingPlay = o->audio->pendingStop = false;
    }
}

void Engine::step(double dt) {
  if (fatal_) return;
  // 1. Clocks.
  clock_.frameTime = dt;
  clock_.gameTime += dt;
  clock_.realTime += dt;
  ++clock_.frame;
  focus_.beforePointer(*this);  // keys and a switch play the pointer as a finger would
  input_.pressedThisFrame = input_.pointerDown && !input_.wasDown;
  input_.releasedThisFrame = !input_.pointerDown && input_.wasDown;
  input_.wasDown = input_.pointerDown;
  // 2. Fixed physics steps.
  physicsTime_ += dt;
  while (physicsTime_ + 1e-9 >= 0.02) {
    physicsTime_ -= 0.02;
    physicsStep();
  }
  // 3 to 7.
  deliverPointer();
  runStarts();
  runUpdates();
  runSequences();
  tweens_.advance(dt);
  advanceComponents(dt);
  // 8. Deferred work.
  sweep();
  if (pendingScene_) {
    std::string next = std::move(*pendingScene_);
    pendingScene_.reset();
    try {
      loadSceneNow(next);
    } catch (const SceneDataError& e) {
      fatal_ = e.what();
    }
  }
  focus_.afterFrame(*this);
}

void Engine::physicsStep() {
  struct Box {
    SceneObject* o;
    Vec3 lo, hi;
  };
  // Contacts need a trigger; most scenes have none and pay nothing here.
  const auto& colliders = world_.colliders();
  if (std::none_of(colliders.begin(), colliders.end(),
                   [](const SceneObject* o) { return o->collider->trigger; }))
    return;
  std::vector<Box> boxes;
  for (SceneObject* o : colliders) {
    if (o->pendingDestroy() || !o->activeInHierarchy()) continue;
    Transform2D w = o->worldTransform();
    Vec3 s = o->worldScale();
    const BoxCollider& c = *o->collider;
    Vec3 centre{w.a * c.center.x + w.c * c.center.y + w.tx,
                w.b * c.center.x + w.d * c.center.y + w.ty, w.z + w.sz * c.center.z};
    Vec3 half{std::abs(c.size.x * s.x) / 2, std::abs(c.size.y * s.y) / 2,
              std::abs(c.size.z * s.z) / 2};
    boxes.push_back({o, centre - half, centre + half});
  }
  auto overlap = [](const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
  };
  std::vector<std::pair<ObjectId, ObjectId>> pairs;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const bool trigger = boxes[i].o->collider->trigger || boxes[j].o->collider->trigger;
      if (trigger && overlap(boxes[i], boxes[j]))
        pairs.emplace_back(boxes[i].o->id(), boxes[j].o->id());
    }
  for (auto [a, b] : pairs) {
    for (int side = 0; side < 2; ++side) {
      SceneObject* self = world_.get(side ? b : a);
      SceneObject* other = world_.get(side ? a : b);
      if (!self || !other) break;
      const std::string tag = other->tag(), name = other->name();
      for (std::size_t i = 0; i < self->behaviours_.size(); ++i) {
        Behaviour& beh = *self->behaviours_[i];
        if (!beh.removed() && beh.enabled() && beh.started())
          guarded(beh, "contact", [&] { beh.onContactStay(tag, name); });
        if (!world_.get(side ? b : a)) break;
      }
    }
  }
}

bool Engine::under(const SceneObject& o, Vec2 p) const {
  if (!o.collider) return false;
  Transform2D w = o.worldTransform();
  const BoxCollider& c = *o.collider;
  // Into the collider's own frame, so that turned and mirrored objects hit where they show.
  const float det = w.a * w.d - w.b * w.c;
  if (std::abs(det) < 1e-12f) return false;
  const float dx = p.x - w.tx, dy = p.y - w.ty;
  const float lx = (w.d * dx - w.c * dy) / det - c.center.x;
  const float ly = (-w.b * dx + w.a * dy) / det - c.center.y;
  return std::abs(lx) < c.size.x / 2 && std::abs(ly) < c.size.y / 2;
}

SceneObject* Engine::pick(Vec2 p) const {
  if (!picture().contains(p)) return nullptr;
  SceneObject* best = nullptr;
  float bestZ = 0;
  int bestOrder = 0;
  for (ObjectId id : world_.order()) {
    SceneObject* o = world_.get(id);
    // Contact areas (triggers) take no touches.
    if (!o || !o->collider || o->collider->trigger || o->pendingDestroy() ||
        !o->activeInHierarchy() || !under(*o, p))
      continue;
    Transform2D w = o->worldTransform();
    const float front = w.z + w.sz * (o->collider->center.z - o->collider->size.z / 2);
    const int order = o->sprite ? o->sprite->sortingOrder : 0;
    // Nearest first; on a tie, what is drawn on top.
    if (!best || front < bestZ - 0.01f ||
        (std::abs(front - bestZ) <= 0.01f && order >= bestOrder)) {
      best = o;
      bestZ = front;
      bestOrder = order;
    }
  }
  return best;
}

bool Engine::pointerOver(ObjectId id) const {
  const SceneObject* o = world_.get(id);
  return o && o->activeInHierarchy() && picture().contains(input_.pointer) &&
         under(*o, input_.pointer);
}

SceneObject* Engine::mainCamera() const {
  for (ObjectId id : world_.order())
    if (SceneObject* o = world_.get(id); o && o->camera && o->activeInHierarchy()) return o;
  return nullptr;
}

WorldRect Engine::picture() const {
  const SceneObject* cam = mainCamera();
  if (!cam) return pictureFrame({}, 2 * Camera{}.halfHeight);
  const Vec3 p = cam->worldPosition();
  return pictureFrame({p.x, p.y}, 2 * cam->camera->halfHeight);
}

void Engine::deliverPointer() {
  auto deliver = [&](ObjectId id, void (Behaviour::*event)()) {
    for (std::size_t i = 0;; ++i) {
      SceneObject* o = world_.get(id);
      if (!o || o->pendingDestroy() || i >= o->behaviours_.size()) return;
      Behaviour& b = *o->behaviours_[i];
      // A behaviour attached while this press was held (a fresh drag controller on an
      // object under a finger that stayed down) waits for a press of its own.
      if (!b.removed() && b.enabled() && b.attachedAtPress_ < presses_)
        guarded(b, "pointer member", [&] { (b.*event)(); });
    }
  };
  if (input_.pressedThisFrame) {
    SceneObject* hit = pick(input_.pointer);
    pressed_ = hit ? hit->id() : ObjectId{};
    pressFrame_ = clock_.frame;
    ++presses_;
    if (hit) deliver(pressed_, &Behaviour::onPress);
  } else if (input_.pointerDown && pressed_ && clock_.frame > pressFrame_) {
    deliver(pressed_, &Behaviour::onDrag);
  }
  if (input_.releasedThisFrame && pressed_) {
    deliver(pressed_, &Behaviour::onRelease);
    pressed_ = {};
  }
}

void Engine::startBehaviour(Behaviour& b) {
  if (b.started_ || b.removed_) return;
  b.started_ = true;
  if (b.updates_) updatesDue_ = true;
  guarded(b, "start", [&] { b.start(); });
}

void Engine::runStarts() {
  // Only a new behaviour, or one that comes alive, can be waiting for its start.
  if (!startsDue_) return;
  startsDue_ = false;
  forEachBehaviour([&](Behaviour& b) { startBehaviour(b); });
}

void Engine::runUpdates() {
  // Most behaviours have nothing to do per frame; a pass is made only while one has.
  if (!updatesDue_) return;
  updatesDue_ = false;
  forEachBehaviour([&](Behaviour& b) {
    if (!b.updates_ || !b.started()) return;
    updatesDue_ = true;
    guarded(b, "frame member", [&] { b.update(); });
  });
}

void Engine::runSequences() {
  if (!sequencesDue_) return;
  sequencesDue_ = false;
  // Sequences of disabled behaviours keep running, as timed sequences do.
  for (std::size_t k = 0, n = world_.objects().size(); k < n; ++k) {
    SceneObject* o = world_.objects()[k];
    for (std::size_t i = 0;
         !o->pendingDestroy() && o->activeInHierarchy() && i < o->behaviours_.size(); ++i) {
      Behaviour& b = *o->behaviours_[i];
      if (b.removed() || b.tasks_.empty()) continue;
      guarded(b, "timed sequence", [&] { b.resumeDueSequences(); });
      if (!b.tasks_.empty()) sequencesDue_ = true;
    }
  }
}

void Engine::advanceComponents(double dt) {
  if (!componentsDue_) return;
  componentsDue_ = false;
  for (std::size_t k = 0, n = world_.objects().size(); k < n; ++k) {
    SceneObject* o = world_.objects()[k];
    if (o->pendingDestroy()) continue;
    if (o->audio && o->audio->playing && !o->audio->loop) {
      if (clock_.gameTime - o->audio->startedAt >= clipLength(o->audio->clip))
        o->audio->playing = false;
      else
        componentsDue_ = true;
    }
    if (!o->animation || o->animation->playing.empty()) continue;
    componentsDue_ = true;  // also while its object is inactive: it goes on when shown
    if (!o->activeInHierarchy()) continue;
    SpriteAnimation& anim = *o->animation;
    auto clip = anim.clips.find(anim.playing);
    if (clip == anim.clips.end() || clip->second.frames.empty()) {
      anim.playing.clear();
      continue;
    }
    const AnimationClip& c = clip->second;
    anim.elapsed += dt;
    const double length = c.frames.size() / std::max(0.001f, c.fps);
    std::size_t frame = static_cast<std::size_t>(anim.elapsed * c.fps);
    bool finished = false;
    if (c.loop) {
      frame %= c.frames.size();
    } else if (anim.elapsed >= length) {
      frame = c.frames.size() - 1;
      finished = true;
    }
    if (o->sprite) {
      o->sprite->name = c.frames[frame];
      if (const SpriteInfo* info = sprites_->sprite(o->sprite->collection, o->sprite->name))
        o->sprite->id = info->id;
    }
    if (finished) {
      anim.playing.clear();
      if (auto done = anim.onComplete) try {
          done();
        } catch (const std::exception& e) {
          warnOnce(std::string("an animation's end failed: ") + e.what());
        }
    }
  }
}

void Engine::sweep() {
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  const std::vector<ObjectId> ids = world_.order();
  for (ObjectId id : ids) {
    SceneObject* o = world_.get(id);
    if (!o) continue;
    if (o->pendingDestroy()) {
      const bool live = o->activeInHierarchy();
      for (std::size_t i = 0; i < o->behaviours_.size(); ++i) {
        Behaviour& b = *o->behaviours_[i];
        if (b.removed_) continue;
        b.removed_ = true;
        guarded(b, "end", [&] {
          if (live && b.enabled_) b.onDisable();
          b.onDestroy();
        });
      }
      if (SceneObject* p = o->parent(); p && !p->pendingDestroy()) std::erase(p->children_, id);
      // Its tweens end on their next step, when they find the object gone.
      if (pressed_ == id) pressed_ = {};
    } else {
      o->sweepRemovedBehaviours();
    }
  }
  world_.sweep();
  if (sweepNeeded_) sweep();  // an end member destroyed something more
}

bool Engine::call(ObjectId target, std::string_view member, std::optional<int> arg) {
  bool found = false;
  for (std::size_t i = 0;; ++i) {
    SceneObject* o = world_.get(target);
    if (!o || i >= o->behaviours_.size()) break;
    Behaviour& b = *o->behaviours_[i];
    if (b.removed()) continue;
    const Callable* c = b.findCall(member);
    if (!c) continue;
    found = true;
    if (c->takesInt && !arg) {
      warnOnce("member " + std::string(member) + " of " + std::string(b.className()) +
               " needs a number; call skipped");
      continue;
    }
    guarded(b, "named call", [&] { c->invoke(b, arg.value_or(0)); });
  }
  if (!found && world_.get(target))
    warnOnce("no behaviour of \"" + world_.get(target)->name() + "\" has a member " +
             std::string(member));
  return found;
}

Vec2 Engine::materialOffsetOf(const std::string& m) const {
  auto it = materialOffsets_.find(m);
  return it == materialOffsets_.end() ? Vec2{} : it->second;
}

void Engine::attached(SceneObject& o, Behaviour& b) {
  b.updates_ = b.hasUpdate();
  b.attachedAtPress_ = presses_;
  startsDue_ = sequencesDue_ = true;
  guarded(b, "creation", [&] { b.onCreate(); });
  if (b.removed_) return;
  const bool live = o.activeInHierarchy() && !o.pendingDestroy();
  if (live && b.enabled_) guarded(b, "enable", [&] { b.onEnable(); });
  if (live && !deferStarts_ && !b.removed_) startBehaviour(b);  // run-time attachment
}

void Engine::activeChanged(SceneObject& o, bool nowActive) {
  startsDue_ = updatesDue_ = sequencesDue_ = true;  // its behaviours join the passes again
  for (std::size_t i = 0; i < o.behaviours_.size(); ++i) {
    Behaviour& b = *o.behaviours_[i];
    if (b.removed_ || !b.enabled_) continue;
    guarded(b, nowActive ? "enable" : "disable", [&] {
      if (nowActive)
        b.onEnable();
      else
        b.onDisable();
    });
  }
}

void Engine::behaviourEnabledChanged(Behaviour& b, bool nowEnabled) {
  startsDue_ = updatesDue_ = true;
  SceneObject* o = world_.get(b.object_);
  if (!o || !o->activeInHierarchy()) return;
  guarded(b, nowEnabled ? "enable" : "disable", [&] {
    if (nowEnabled)
      b.onEnable();
    else
      b.onDisable();
  });
}

void Engine::loadSceneNow(const std::string& name) {
  SceneData data = loadSceneFile(config_.sceneRoot, name);  // may throw; the old scene stays
  // The old scene ends, except what is kept (with its children).
  for (ObjectId id : world_.order()) {
    SceneObject* o = world_.get(id);
    if (o && !o->parent() && !o->kept()) o->destroy();
  }
  pressed_ = {};
  sweep();
  sceneName_ = name;
  deferStarts_ = true;
  try {
    instantiate(*this, registry_, data);
  } catch (...) {
    deferStarts_ = false;
    throw;
  }
  deferStarts_ = false;
  if (comingScene_ == name) comingScene_.clear();
  runStarts();
  sweep();
}

}  // namespace pw
