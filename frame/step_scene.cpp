/*
 * Holds the moves that step scenes share: starting, leaving, sounds, particles, the arrow and the
 * state of buttons. start(), btndown() and next() do the common part and call setUp(),
 * onButtonDown() and beforeNext() at fixed points. play(), burst() and tint() pass over an object
 * that is not found, while setPressable(), activate() and spend() get theirs through need(). Both
 * ways out, next() and go(), leave through the loading screen.
 */
#include "step_scene.h"

#include <array>

#include "effects/bob_effects.h"
#include "effects/wobble_effects.h"
#include "frame/loading_scene.h"
#include "frame/numbered.h"
#include "frame/touch_button.h"
#include "platform/engine.h"

const std::vector<std::string_view>& StepScene::allBursts() {
  // Built once, on first use; the views point at string literals, so they stay valid as long as
  // the program runs.
  static const std::vector<std::string_view> kAll{"endpar1", "endpar2",  "endpar3", "endpar4",
                                                  "endpar5", "starpar1", "starpar2"};
  return kAll;
}

void StepScene::start() {
  engine().ads().hideBanner();
  setUp();
}

void StepScene::btndown() {
  if (pw::SceneObject* s = find("btnsound")) s->playAudio();
  onButtonDown();
}

void StepScene::next() {
  // Runs before the change of scene is asked for, and before nextScene() is read, so it can still
  // affect the choice.
  beforeNext();
  LoadingScene::leaveFor(engine(), nextScene());
}

void StepScene::go() {
  // The carried bicycle must not follow the child into the menu: kept, it would meet a
  // second one in the tyre scene.
  if (pw::SceneObject* cycle = find("cycle"); cycle && cycle->kept()) cycle->destroy();
  LoadingScene::leaveFor(engine(), "Scene1");
}

void StepScene::downArrow(float pX, float pY) {
  pw::SceneObject* arrow = find("Arrow");
  if (!arrow) return;
  // Hidden while it is reset: a tween or arrow effect left from the last place could pull it away
  // from the new one, so both go before the move and a new effect is added after it.
  arrow->setTint(pw::white(0));
  engine().tweens().stopAll(arrow->id());
  arrow->removeBehaviour<DownArrowEffect>();
  arrow->removeBehaviour<LeftArrowEffect>();
  arrow->setWorldPosition({pX, pY, 0});
  arrow->addBehaviour<DownArrowEffect>();
  arrow->setTint(pw::white(1));
}

void StepScene::play(std::string_view name) {
  if (pw::SceneObject* o = find(name)) o->playAudio();
}
void StepScene::burst(std::string_view name) {
  if (pw::SceneObject* o = find(name)) o->playParticles();
}
void StepScene::tint(std::string_view name, float alpha) {
  if (pw::SceneObject* o = find(name)) o->setTint(pw::white(alpha));
}

void StepScene::flourish(const Flourish& f) {
  playFlourish(engine(), f);
}

// soundFirst decides only the order of the requests, all made in this one call; the wait before
// "next" slides in comes from f.delay.
void playFlourish(pw::Engine& engine, const StepScene::Flourish& f) {
  auto slideIn = [&] {
    if (pw::SceneObject* next = engine.find("next"))
      engine.tweens().start(pw::TweenRequest::move(next->id())
                                .x(f.x)
                                .y(f.y)
                                .time(0.8f)
                                .delay(f.delay)
                                .ease(pw::Ease::easeOutBounce));
  };
  auto play = [&](std::string_view name) {
    if (pw::SceneObject* o = engine.find(name)) o->playAudio();
  };
  if (!f.soundFirst) slideIn();
  play(f.sound);
  for (std::string_view p : f.particles)
    if (pw::SceneObject* o = engine.find(p)) o->playParticles();
  if (f.soundFirst) slideIn();
}

void StepScene::fixEffect(std::initializer_list<std::string_view> particles) {
  fixSound();
  for (std::string_view p : particles) burst(p);
}

void StepScene::fixSound() {
  // The upper bound is left out, so the names run from "sound1" to "sound8".
  play(numbered("sound", engine().random().rangeInt(1, 9)));
}

void StepScene::setPressable(std::string_view name, bool on) {
  // Throws instead of passing over a missing button, since the step would otherwise go on with a
  // button that cannot be switched.
  TouchButton* button = need(name).behaviour<TouchButton>();
  if (!button) throw pw::MissingObject(std::string(name) + "'s button");
  button->setEnabled(on);
}

void StepScene::activate(std::string_view name) {
  // Comes first so that, if it throws, the button's look has not been changed.
  setPressable(name, true);
  pw::SceneObject& button = need(name);
  button.addBehaviour<jellyeffect>();
  button.setTint(pw::white(1));
}

void StepScene::spend(std::string_view name) {
  setPressable(name, false);
  pw::SceneObject& button = need(name);
  button.setTint(pw::white(0.5f));
  // Stopping a motion halfway could leave the button at an odd size, so its x and y scale go back
  // to 1.
  button.localScale = {1, 1, 0};
  engine().tweens().stopAll(button.id());
}
