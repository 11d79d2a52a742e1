#include "frame/s1.h"

#include <array>

#include "frame/loading_scene.h"
#include "platform/engine.h"

const pw::Callable* s1::findCall(std::string_view name) const {
  static constexpr std::array kCalls{pw::member<&s1::btndown>("btndown"),
                                     pw::member<&s1::play>("play")};
  return pw::lookupCall(kCalls, name);
}

void s1::btndown() {
  if (pw::SceneObject* s = find("btnsound")) s->playAudio();
}

void s1::play() { LoadingScene::leaveFor(engine(), "Scene2"); }
