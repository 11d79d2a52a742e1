#pragma once
// Sprite collections: one folder per collection under scenes/sprites with a manifest
// naming every sprite, its stable identifier, its SVG file, pivot and size in world units.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace pw {

struct SpriteInfo {
  std::string name;
  int id = -1;
  std::string file;        // relative to the collection folder
  std::string path;        // the file with its folder, as it is read
  Vec2 pivot{0.5f, 0.5f};  // 0..1 inside the picture, from its bottom left
  Vec2 size{1, 1};         // world units
};

struct SpriteCollection {
  std::string name;
  std::filesystem::path folder;
  std::vector<SpriteInfo> sprites;
  const SpriteInfo* byName(const std::string& n) const;
  const SpriteInfo* byId(int id) const;
};

class SpriteCatalog {
 public:
  // Reads every manifest under root; throws SceneDataError naming the file and place.
  void loadAll(const std::filesystem::path& root);
  // Reads one manifest.
  void loadCollection(const std::filesystem::path& manifest);
  const SpriteCollection* collection(const std::string& name) const;
  const SpriteInfo* sprite(const std::string& collection, const std::string& name) const;
  // The sprite of that name in `first` (may be null), else in the first collection by name
  // that has one, as a material's texture is found; `from` is set to where it was found.
  const SpriteInfo* spriteInAny(const SpriteCollection* first, const std::string& name,
                                const SpriteCollection*& from) const;
  const std::map<std::string, SpriteCollection>& all() const { return collections_; }

 private:
  std::map<std::string, SpriteCollection> collections_;
};

// Every collection under root, read once and shared by the engines made on that folder.
std::shared_ptr<const SpriteCatalog> readSprites(const std::filesystem::path& root);

}  // namespace pw
