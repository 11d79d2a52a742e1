// The carried bicycle "cycle": kept from the tyre scene to the finale, collecting the
// paint and sticker layers on the way.
#include <array>

#include "custom/s10.h"
#include "custom/s11.h"
#include "custom/s12.h"
#include "custom/s13.h"
#include "frame/loading_scene.h"
#include "platform/engine.h"

namespace {
void keepCycle(pw::Engine& e) {
  if (pw::SceneObject* c = e.find("cycle")) c->keepAcrossLoads();
}
void layerOntoCycle(pw::Engine& e, const char* layer) {
  pw::SceneObject* c = e.find("cycle");
  pw::SceneObject* l = e.find(layer);
  if (c && l) l->setParent(c, true);
}
void endCycle(pw::Engine& e) {
  if (pw::SceneObject* c = e.find("cycle")) c->destroy();
}
}  // namespace

void s10::onButtonDown() {
  if (pw::SceneObject* c = find("cycle")) c->setParent(nullptr, true);
}
void s10::beforeNext() {
  keepCycle(engine());
}

void s11::onButtonDown() {
  layerOntoCycle(engine(), "samplepaint2");
}
void s11::beforeNext() {
  keepCycle(engine());
}

void s12::onButtonDown() {
  layerOntoCycle(engine(), "stickersample");
}

const pw::Callable* s13::findCall(std::string_view name) const {
  if (const pw::Callable* c = pw::findOwnCall<s13>(name)) return c;
  return StepScene::findCall(name);
}
void s13::home() {
  endCycle(engine());
  LoadingScene::leaveFor(engine(), "Scene1");
}
void s13::retry() {
  endCycle(engine());
  LoadingScene::leaveFor(engine(), "Scene2");
}
