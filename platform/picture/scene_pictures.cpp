/*
 * Loads a scene into a temporary engine without behaviours, walks its objects and lists the
 * pictures they name with their sizes in pixels. Sprites, animation frames and materials go
 * through Collect::add, which skips names the catalog lacks; the loop then fills in the visible
 * part of a backdrop and marks the pictures of inactive objects. Repeats are not merged, so a
 * frame used by two clips is listed twice.
 */
#include "platform/picture/scene_pictures.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/picture_sizing.h"
#include "platform/picture/pixels.h"
#include "platform/scene/behaviour_registry.h"
#include "platform/scene/scene_data_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/game_log.h"

namespace pw {
namespace {

// The pointers stored in out lead into catalog, the calling engine's, so they do not depend on the
// temporary engine that scenePictures destroys.
struct Collect {
  const SpriteCatalog& catalog;
  float ppu;
  std::vector<ScenePicture> out;

  // A material's picture may come from any collection when its object's has none of it.
  void add(const std::string& collection, const std::string& name, Vec2 size, Vec3 scale,
           bool anyCollection = false) {
    const SpriteCollection* c = catalog.collection(collection);
    const SpriteInfo* info = nullptr;
    if (anyCollection)
      info = catalog.spriteInAny(c, name, c);
    else if (c)
      info = c->byName(name);
    if (!info) return;
    // Sprites and frames pass an empty size and take the catalog's. With 2 x 1 units, a scale of
    // (-1.5, 2) and 100 pixels a unit the result is 300 x 200; abs keeps a mirrored object's size
    // positive.
    if (size.x <= 0) size = info->size;
    out.push_back({c,
                   info,
                   {size.x * std::abs(scale.x) * ppu, size.y * std::abs(scale.y) * ppu},
                   std::nullopt});
  }
};

}  // namespace

std::vector<ScenePicture> scenePictures(const Engine& engine, const std::string& scene,
                                        float pixelsPerUnit, int pixelWidth, int pixelHeight) {
  Collect collect{engine.sprites(), pixelsPerUnit, {}};
  const BehaviourRegistry noBehaviours;
  EngineConfig config;
  config.sceneRoot = engine.sceneRoot();
  config.sprites = engine.sharedSprites();
  try {
    Engine look(config, noBehaviours);
    const SceneData data = loadSceneFile(config.sceneRoot, scene);
    const std::vector<ObjectId> objects = createSceneObjects(look, data);
    const std::string fallback = data.json.value("collection", "");  // checked by the loader
    const View view = viewFor(look, pixelWidth, pixelHeight);
    for (ObjectId id : objects) {
      const SceneObject* o = look.get(id);
      if (!o) continue;
      const Vec3 scale = o->worldScale();
      // Marks where this object's pictures start: a longer list after add means the sprite was
      // found, and the hidden loop runs from here to the end.
      const std::size_t first = collect.out.size();
      const std::string& collection = o->sprite ? o->sprite->collection : fallback;
      if (o->sprite && !o->sprite->mask && !o->sprite->name.empty()) {
        collect.add(collection, o->sprite->name, {}, scale);
        // A backdrop keeps the part of it that shows, as a frame of the scene would.
        if (collect.out.size() > first) {
          ScenePicture& p = collect.out.back();
          DrawItem item;
          item.object = o;
          if (coversPicture(look, item, p.collection, *p.info, view))
            p.part = shownPart(*o, *p.info, view, roundPixels(p.pixels.x), roundPixels(p.pixels.y));
        }
      }
      if (o->animation)
        for (const auto& [name, clip] : o->animation->clips)
          for (const std::string& frame : clip.frames) collect.add(collection, frame, {}, scale);
      if (o->material && !o->material->texture.empty())
        collect.add(collection, o->material->texture, o->material->size, scale, true);
      if (!o->activeInHierarchy())
        for (std::size_t i = first; i < collect.out.size(); ++i) collect.out[i].hidden = true;
    }
  } catch (const SceneDataError& e) {
    warnOnce(std::string("cannot read the pictures of the coming scene: ") + e.what());
  }
  // A member of a local is not moved on return by itself; without std::move the list would be
  // copied.
  return std::move(collect.out);
}

}  // namespace pw
