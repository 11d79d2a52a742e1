/*
 * Reads the manifest.json of each folder directly under a root into collections kept by name, and
 * finds sprites in them by collection and sprite name. The first fault in a manifest throws a
 * SceneDataError naming the file and the place in its JSON, and a collection is stored only once
 * its whole manifest has passed. Lookups return pointers into the stored collections, or null when
 * nothing matches.
 */
#include "sprite_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "scene_data_error.h"

namespace pw {

const SpriteInfo* SpriteCollection::byName(const std::string& n) const {
  for (auto& s : sprites)
    if (s.name == n) return &s;
  return nullptr;
}
const SpriteInfo* SpriteCollection::byId(int id) const {
  for (auto& s : sprites)
    if (s.id == id) return &s;
  return nullptr;
}

void SpriteCatalog::loadAll(const std::filesystem::path& root) {
  std::error_code ec;
  // A missing root is no error: the catalog just gains no collections.
  if (!std::filesystem::is_directory(root, ec)) return;
  std::vector<std::filesystem::path> manifests;
  for (auto& entry : std::filesystem::directory_iterator(root, ec))
    if (entry.is_directory() && std::filesystem::exists(entry.path() / "manifest.json"))
      manifests.push_back(entry.path() / "manifest.json");
  // Directory order is unspecified. Sorting fixes which faulty manifest is reported first and,
  // when two share a collection name, which one stays: the later path.
  std::sort(manifests.begin(), manifests.end());
  for (auto& m : manifests) loadCollection(m);
}

void SpriteCatalog::loadCollection(const std::filesystem::path& manifest) {
  const std::string file = manifest.string();
  std::ifstream in(manifest);
  if (!in) throw SceneDataError(file, "", "cannot open the sprite manifest");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw SceneDataError(file, "byte " + std::to_string(e.byte), "not valid JSON");
  }
  SpriteCollection c;
  c.folder = manifest.parent_path();
  c.name = j.value("collection", c.folder.filename().string());
  if (!j.contains("sprites") || !j["sprites"].is_array())
    throw SceneDataError(file, "/sprites", "expected a list of sprites");
  std::map<int, std::string> ids;
  for (std::size_t i = 0; i < j["sprites"].size(); ++i) {
    const auto& s = j["sprites"][i];
    const std::string where = "/sprites/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      throw SceneDataError(file, where, "a sprite needs a \"name\"");
    SpriteInfo info;
    info.name = s["name"];
    if (!s.contains("id") || !s["id"].is_number_integer())
      throw SceneDataError(file, where + "/id", "a sprite needs an integer \"id\"");
    info.id = s["id"];
    // emplace leaves the entry alone when the id is taken, so `it` still holds the earlier
    // sprite's name for the message.
    if (auto [it, fresh] = ids.emplace(info.id, info.name); !fresh)
      throw SceneDataError(
          file, where + "/id",
          "id " + std::to_string(info.id) + " already used by \"" + it->second + "\"");
    // `c` holds only the sprites before this one, so any match is a duplicate.
    if (c.byName(info.name))
      throw SceneDataError(file, where + "/name", "sprite \"" + info.name + "\" named twice");
    info.file = s.value("file", info.name + ".svg");
    // Two dots are refused anywhere in the name, so "a..b.svg" fails as well.
    if (info.file.find("..") != std::string::npos || (!info.file.empty() && info.file[0] == '/'))
      throw SceneDataError(file, where + "/file", "sprite files stay inside their collection");
    // Only a missing key gets the fallback; one that is present but malformed throws.
    auto pair = [&](const char* key, Vec2 fallback) {
      if (!s.contains(key)) return fallback;
      const auto& v = s[key];
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw SceneDataError(file, where + "/" + key, "expected two numbers");
      return Vec2{v[0].get<float>(), v[1].get<float>()};
    };
    info.pivot = pair("pivot", {0.5f, 0.5f});
    info.size = pair("size", {1, 1});
    // Drawing a particle's sprite divides by the larger of these two sides, so they must not both
    // be zero.
    if (info.size.x <= 0 || info.size.y <= 0)
      throw SceneDataError(file, where + "/size", "sizes must be positive");
    c.sprites.push_back(std::move(info));
  }
  // A collection already held under this name is replaced whole, not merged, and sprite pointers
  // taken from it go stale.
  collections_[c.name] = std::move(c);
}

const SpriteCollection* SpriteCatalog::collection(const std::string& name) const {
  auto it = collections_.find(name);
  return it == collections_.end() ? nullptr : &it->second;
}
const SpriteInfo* SpriteCatalog::sprite(const std::string& col, const std::string& name) const {
  const SpriteCollection* c = collection(col);
  return c ? c->byName(name) : nullptr;
}

}  // namespace pw
