#include "frame/logo.h"

#include <array>

#include "frame/s1.h"
#include "platform/engine.h"

const pw::Callable* Logo::findCall(std::string_view name) const {
  static constexpr std::array kCalls{pw::member<&Logo::StartLogo>("StartLogo"),
                                     pw::member<&Logo::ScaleTazo>("ScaleTazo"),
                                     pw::member<&Logo::ScaleQuorvan>("ScaleQuorvan"),
                                     pw::member<&Logo::AnimHat>("AnimHat"),
                                     pw::member<&Logo::LoadNextObject>("LoadNextObject"),
                                     pw::member<&Logo::StartMenu>("StartMenu")};
  return pw::lookupCall(kCalls, name);
}

void Logo::popWord(const char* word, const char* then) {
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
  popWord("Mirel", "ScaleTazo");
}
void Logo::ScaleTazo() {
  popWord("Tazo", "ScaleQuorvan");
}
void Logo::ScaleQuorvan() {
  popWord("Quorvan", "AnimHat");
}

void Logo::AnimHat() {
  pw::SceneObject* hat = find("HatAnim");
  if (!hat || !hat->animation) return;
  hat->playAnimation();
  // By id through the engine: the animation may outlive this behaviour.
  hat->animation->onComplete = [&engine = engine(), logo = objectId()] {
    engine.call(logo, "LoadNextObject");
  };
}

void Logo::LoadNextObject() {
  pw::SceneObject* menu = find("MainMenu");
  if (!menu) return;
  engine().tweens().start(pw::TweenRequest::move(menu->id())
                              .to({0, 0, 0})
                              .time(1)
                              .ease(pw::Ease::linear)
                              .then("StartMenu", objectId()));
}

void Logo::StartMenu() {
  pw::SceneObject* holder = find("MenuObj");
  if (!holder) return;
  if (s1* menu = holder->behaviour<s1>()) menu->StartMenuObjects();
}
