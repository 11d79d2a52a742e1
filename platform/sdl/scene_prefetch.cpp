#include "platform/sdl/scene_prefetch.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_log.h"
#include "platform/scene_data_error.h"
#include "platform/scene_loader.h"
#include "platform/sdl/painter.h"

namespace pw::sdl {
namespace {

using nlohmann::json;

struct Walk {
  const SpriteCatalog& catalog;
  float ppu;
  std::vector<ScenePicture> out;

  void add(const std::string& collection, const std::string& name, Vec2 size, Vec2 scale,
           bool anyCollection = false) {
    const SpriteCollection* c = catalog.collection(collection);
    const SpriteInfo* info = c ? c->byName(name) : nullptr;
    for (auto it = catalog.all().begin(); anyCollection && !info && it != catalog.all().end(); ++it)
      if ((info = it->second.byName(name))) c = &it->second;
    if (!info) return;
    if (size.x <= 0) size = info->size;
    out.push_back({c, info, {size.x * std::abs(scale.x) * ppu, size.y * std::abs(scale.y) * ppu}});
  }

  static Vec2 pair(const json& j, const char* key, Vec2 fallback) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 2) return fallback;
    const json& v = j[key];
    return {v[0].is_number() ? v[0].get<float>() : fallback.x,
            v[1].is_number() ? v[1].get<float>() : fallback.y};
  }

  void objects(const json& list, Vec2 parentScale, const std::string& collection) {
    if (!list.is_array()) return;
    for (const json& o : list) {
      if (!o.is_object()) continue;
      const Vec2 local = pair(o, "scale", {1, 1});
      const Vec2 scale{parentScale.x * local.x, parentScale.y * local.y};
      std::string own = collection;
      if (o.contains("sprite") && o["sprite"].is_object()) {
        const json& s = o["sprite"];
        own = s.value("collection", collection);
        if (!s.value("mask", false) && s.contains("name") && s["name"].is_string())
          add(own, s["name"].get<std::string>(), {}, scale);
      }
      if (o.contains("animation") && o["animation"].is_object() &&
          o["animation"].contains("clips") && o["animation"]["clips"].is_object())
        for (const json& clip : o["animation"]["clips"])
          if (clip.is_object() && clip.contains("frames") && clip["frames"].is_array())
            for (const json& f : clip["frames"])
              if (f.is_string()) add(own, f.get<std::string>(), {}, scale);
      if (o.contains("material") && o["material"].is_object()) {
        const json& m = o["material"];
        if (m.contains("texture") && m["texture"].is_string())
          add(own, m["texture"].get<std::string>(), pair(m, "size", {10.24f, 6}), scale, true);
      }
      if (o.contains("children")) objects(o["children"], scale, collection);
    }
  }
};

}  // namespace

std::vector<ScenePicture> scenePictures(const std::filesystem::path& sceneRoot,
                                        const std::string& scene, const SpriteCatalog& catalog,
                                        float pixelsPerUnit) {
  Walk walk{catalog, pixelsPerUnit, {}};
  try {
    const SceneData data = loadSceneFile(sceneRoot, scene);
    const std::string collection = data.json.value("collection", "");
    if (data.json.contains("objects")) walk.objects(data.json["objects"], {1, 1}, collection);
  } catch (const SceneDataError& e) {
    warnOnce(std::string("cannot read the pictures of the coming scene: ") + e.what());
  } catch (const json::exception& e) {
    warnOnce(std::string("cannot read the pictures of the coming scene: ") + e.what());
  }
  return std::move(walk.out);
}

void NextScenePictures::update(const Engine& engine, Painter& painter, const std::string& next) {
  if (engine.sceneName() != "loading") {
    done_.clear();
    return;
  }
  if (next.empty() || next == done_) return;
  done_ = next;
  for (const ScenePicture& p :
       scenePictures(engine.sceneRoot(), next, engine.sprites(), painter.view().pixelsPerUnit()))
    painter.prefetch(*p.collection, *p.info, p.pixels);
}

}  // namespace pw::sdl
