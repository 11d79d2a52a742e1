#include "scroll_effects.h"

#include <array>
#include <cmath>
#include <sstream>

#include "platform/engine.h"

void ScrollScript::update() {
  pw::SceneObject* o = self();
  const float dt = static_cast<float>(engine().clock().frameTime);
  // Along the object's own axes, in world units: turned by its world angle, not scaled by
  // its parents.
  const float r = o->worldRotation().z * pw::kDegToRad;
  const float dx = speed.x * direction.x * dt;
  const float dy = speed.y * direction.y * dt;
  const pw::Vec3 p = o->worldPosition();
  o->setWorldPosition(
      {p.x + dx * std::cos(r) - dy * std::sin(r), p.y + dx * std::sin(r) + dy * std::cos(r), p.z});
}

void bgScrollling::start() {
  pw::SceneObject* o = self();
  if (o->material) {
    savedOffset = engine().materialOffset(o->material->name);
    saved = true;
  }
  for (const char* name : {"collision", "partical1"}) {
    pw::SceneObject* p = find(name);
    if (!p || !p->particles) return;
    p->particles->sortingOrder = 50;
    p->playParticles();
  }
}

void bgScrollling::update() {
  const double v = engine().clock().gameTime * speed;
  float x = static_cast<float>(v - std::floor(v));
  if (x >= 1) x = 0;  // a value just below a whole number rounds up to 1 as a float
  std::ostringstream line;
  line << "X1 :" << x;
  engine().writeLog(line.str());
  if (pw::SceneObject* o = self(); o->material) engine().materialOffset(o->material->name) = {x, 0};
}

void bgScrollling::onDisable() {
  pw::SceneObject* o = self();
  if (saved && o && o->material) engine().materialOffset(o->material->name) = savedOffset;
}

void TimeHandler::start() {
  if (pw::SceneObject* o = self(); o->text) timer = o->id();
}
