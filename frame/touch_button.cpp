/*
 * Runs each press as a coroutine: update() starts press() when a touch lands on this button's
 * collider, and press() then checks the finger once a frame until it lifts. The target gets
 * TouchDown at the start, and TouchUp only if the button is still held at release; sliding off and
 * back repeats sounds, sprites and events without calling the target. start() has to resolve the
 * sprite ids first, because showSprite() ignores the -1 they begin with.
 */
#include "touch_button.h"

#include <algorithm>
#include <array>

#include "platform/engine.h"

std::optional<pw::ButtonInfo> TouchButton::buttonInfo() const {
  pw::SceneObject* t = engine().get(targetObject);
  return pw::ButtonInfo{enabled(), TouchDown, TouchUp, t ? t->name() : "", ObjectNumber};
}

void TouchButton::wiring(std::vector<pw::Wiring>& out) const {
  // The last value follows the same test as callTarget(): true when the call carries ObjectNumber.
  for (const std::string* m : {&TouchDown, &TouchUp})
    if (!m->empty() && targetObject) out.push_back({targetObject, *m, ObjectNumber != 0});
}

void TouchButton::start() {
  pw::SceneObject* o = self();
  // The camera is the engine's single view; sprites resolve against the own collection.
  if (o->sprite) {
    auto resolve = [&](const std::string& name) {
      // An empty or unknown name gives -1, which leaves the current picture in place.
      if (name.empty()) return -1;
      const pw::SpriteInfo* info = engine().sprites().sprite(o->sprite->collection, name);
      return info ? info->id : -1;
    };
    downId = resolve(buttonDownSprite);
    upId = resolve(buttonUpSprite);
    pressedId = resolve(buttonPressedSprite);
  }
  // A collider that already exists keeps its own size; only one derived from the sprite gets this
  // depth.
  if (!o->collider) {
    o->addColliderFromSprite();
    o->collider->size.z = 0.2f;
  }
  const bool sounds =
      !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
  if (sounds && !o->audio) o->audio = pw::AudioSource{};
}

void TouchButton::update() {
  if (buttonDown) return;
  const pw::Input& in = engine().input();
  if (!in.pressedThisFrame) return;
  // The nearest collider under the finger must be this button's own.
  pw::SceneObject* hit = engine().pick(in.pointer);
  if (hit && hit->id() == objectId()) startSequence(press());
}

void TouchButton::playSound(const std::string& clip) {
  if (pw::SceneObject* o = self(); o && o->audio && !clip.empty()) o->playAudioOnce(clip);
}

void TouchButton::showSprite(int id) {
  pw::SceneObject* o = self();
  if (id < 0 || !o || !o->sprite) return;
  if (const pw::SpriteCollection* c = engine().sprites().collection(o->sprite->collection))
    if (const pw::SpriteInfo* info = c->byId(id)) {
      o->sprite->id = id;
      o->sprite->name = info->name;
    }
}

void TouchButton::callTarget(const std::string& member) {
  if (member.empty() || !engine().get(targetObject)) return;
  if (ObjectNumber != 0)
    engine().call(targetObject, member, ObjectNumber);
  else
    engine().call(targetObject, member);
}

pw::Task TouchButton::scaleBetween(pw::Vec3 base, float from, float to) {
  const double t0 = engine().clock().realTime;
  for (;;) {
    const double elapsed = engine().clock().realTime - t0;
    // With scaleTime 0.05 and a growth from 1 to 1.1, 0.025 s gives f = 0.5 and a scale of 1.05
    // times base. A scaleTime of 0 or less jumps straight to the end instead of dividing by it.
    const float f = scaleTime > 0 ? std::min(1.0f, static_cast<float>(elapsed / scaleTime)) : 1;
    if (pw::SceneObject* o = self()) o->localScale = base * (from + (to - from) * f);
    if (f >= 1) break;
    co_await nextFrame();
  }
  if (pw::SceneObject* o = self()) o->localScale = base * to;
}

pw::Task TouchButton::press() {
  buttonDown = true;
  bool held = true;
  // Taken before any growth: every later scale is computed from this size, so repeated slides off
  // and on don't add up.
  const pw::Vec3 base = self()->localScale;
  if (targetScale != 1) co_await scaleBetween(base, 1, targetScale);
  playSound(buttonDownSound);
  showSprite(downId);
  callTarget(TouchDown);
  ButtonDownEvent.raise(*this);
  for (;;) {
    const pw::Input& in = engine().input();
    if (!in.pointerDown) break;
    const bool over = engine().pointerOver(objectId());
    if (held && !over) {
      if (targetScale != 1) {
        co_await scaleBetween(base, targetScale, 1);
        buttonDown = false;
      }
      playSound(buttonUpSound);
      showSprite(upId);
      ButtonUpEvent.raise(*this);
      held = false;
    } else if (!held && over) {
      if (targetScale != 1) co_await scaleBetween(base, 1, targetScale);
      playSound(buttonDownSound);
      showSprite(downId);
      ButtonDownEvent.raise(*this);
      held = true;
      ButtonAutoFireEvent.raise(*this);
    } else if (held) {
      ButtonAutoFireEvent.raise(*this);
    }
    co_await nextFrame();
  }
  // A finger lifted after sliding off skips all of this, as the release sound, sprite and event
  // already ran when it left.
  if (held) {
    if (targetScale != 1) co_await scaleBetween(base, targetScale, 1);
    playSound(buttonPressedSound);
    showSprite(pressedId);
    callTarget(TouchUp);
    ButtonUpEvent.raise(*this);
    ButtonPressedEvent.raise(*this);
    // The call and events above may have hidden or removed the object, so it is looked up again
    // and the wait is skipped if it is gone or inactive.
    if (pw::SceneObject* o = self(); o && o->activeInHierarchy())
      co_await waitRealtime(pressedWaitTime);
    showSprite(upId);
  }
  buttonDown = false;
}
