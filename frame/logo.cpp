/*
 * Plays the logo as a chain: each motion is given the name of the next member and calls it on this
 * object when it completes. The words go through popWord(), the hat through its animation's
 * onComplete, and the menu panel through a move that ends in StartMenu(), where control passes to
 * the menu's own s1. A word, hat or menu panel that is not found ends the chain at that point.
 */
#include "frame/logo.h"

#include <array>

#include "frame/s1.h"
#include "platform/engine.h"

// The next step hangs on this tween's completion, so a missing word starts no tween and then is
// not called.
void Logo::popWord(const char* word, pw::CallName then) {
  pw::SceneObject* o = find(word);
  if (!o) return;
  engine().tweens().start(pw::TweenRequest::scale(o->id())
                              .x(1)
                              .y(1)
                              .time(0.5f)
                              .ease(pw::Ease::easeOutElastic)
                              .then(then, objectId()));
}

void Logo::StartLogo() {
  if (pw::SceneObject* card = find("logoCard")) card->setActive(true);
  popWord("Mirel", pw::call<&Logo::ScaleTazo>());
}
void Logo::ScaleTazo() {
  popWord("Tazo", pw::call<&Logo::ScaleQuorvan>());
}
void Logo::ScaleQuorvan() {
  popWord("Quorvan", pw::call<&Logo::AnimHat>());
}

void Logo::AnimHat() {
  pw::SceneObject* hat = find("HatAnim");
  if (!hat || !hat->animation) return;
  hat->playAnimation();
  // By id through the engine: the animation may outlive this behaviour.
  hat->animation->onComplete = [&engine = engine(), logo = objectId()] {
    engine.call(logo, pw::call<&Logo::LoadNextObject>());
  };
}

void Logo::LoadNextObject() {
  pw::SceneObject* menu = find("MainMenu");
  if (!menu) return;
  // The place 0, 0, 0 is also where s1::start() puts the panel directly on later menu visits.
  engine().tweens().start(pw::TweenRequest::move(menu->id())
                              .to({0, 0, 0})
                              .time(1)
                              .ease(pw::Ease::linear)
                              .then(pw::call<&Logo::StartMenu>(), objectId()));
}

void Logo::StartMenu() {
  // The menu has arrived behind the card: the card shrinks away and leaves it in view.
  if (pw::SceneObject* card = find("logoCard"))
    engine().tweens().start(pw::TweenRequest::scale(card->id())
                                .x(0)
                                .y(0)
                                .time(0.4f)
                                .ease(pw::Ease::easeInBack)
                                .then(pw::call<&Logo::HideCard>(), objectId()));
  // Not held back by the card: the menu objects start while it is still shrinking, or when there
  // is no card.
  pw::SceneObject* holder = find("MenuObj");
  if (!holder) return;
  if (s1* menu = holder->behaviour<s1>()) menu->StartMenuObjects();
}

// Called when the shrink completes; switching the card off in StartMenu() would hide it before the
// motion is seen.
void Logo::HideCard() {
  if (pw::SceneObject* card = find("logoCard")) card->setActive(false);
}
