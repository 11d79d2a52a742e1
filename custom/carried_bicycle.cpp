/*
 * Each function looks its objects up by name on every call and does nothing if one is missing; no
 * pointer is held.
 */
#include "custom/carried_bicycle.h"

#include "platform/engine.h"

namespace carried_bicycle {

void keep(pw::Engine& e) {
  if (pw::SceneObject* c = e.find(kName)) c->keepAcrossLoads();
}

void hang(pw::Engine& e, std::string_view layer) {
  pw::SceneObject* c = e.find(kName);
  pw::SceneObject* l = e.find(layer);
  if (c && l) l->setParent(c, true);
}

void end(pw::Engine& e) {
  if (pw::SceneObject* c = e.find(kName)) c->destroy();
}

}  // namespace carried_bicycle
