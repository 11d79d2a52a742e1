/*
 * Asks for a coming scene's pictures once, remembering its name so later frames do nothing; when
 * none is coming the name is forgotten, so the same scene can be asked for again.
 */
#include "platform/sdl/scene_prefetch.h"

#include "platform/engine.h"
#include "platform/scene_pictures.h"
#include "platform/sdl/painter.h"

namespace pw::sdl {

void NextScenePictures::update(const Engine& engine, Painter& painter) {
  const std::string& next = engine.comingScene();
  if (next.empty()) {
    done_.clear();
    return;
  }
  if (next == done_) return;
  done_ = next;
  for (const ScenePicture& p : scenePictures(engine, next, painter.view().pixelsPerUnit()))
    painter.prefetch(*p.collection, *p.info, p.pixels);
}

}  // namespace pw::sdl
