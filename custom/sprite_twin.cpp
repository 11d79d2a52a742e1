/*
 * Copies the source sprite's look and turn every frame, leaving position and scale alone; if
 * either sprite is missing, nothing changes.
 */
#include "custom/sprite_twin.h"

#include <array>

#include "platform/engine.h"

void SpriteTwin::update() {
  const pw::SceneObject* from = engine().get(source);
  pw::SceneObject* own = self();
  if (!from || !own || !from->sprite || !own->sprite) return;
  own->sprite->name = from->sprite->name;
  own->sprite->id = from->sprite->id;
  own->sprite->tint = from->sprite->tint;
  own->localRotation = from->localRotation;
}
