/*
 * Builds a catalog of sprite collections from manifests on disk and answers lookups by name or id.
 * loadAll finds the folders and hands each manifest to loadCollection, which checks the entries,
 * then the picture files, and stores the collection once all of it has passed; the first fault
 * throws. Lookups return null or a pointer into the catalog's own storage, so a result must not
 * outlive the catalog or the loaded collection it came from.
 */
#include "platform/picture/sprite_catalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/base/numbers.h"
#include "platform/scene/scene_data_error.h"
#include "platform/scene/scene_loader.h"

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

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxSvgBytes = 4u << 20;

// Whether the text starts like an SVG document: "<svg", or an XML declaration, comments
// and a document type before it. The picture is only drawn later; this is the cheap look.
bool looksLikeSvg(std::string_view s) {
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  auto skipSpace = [&] {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  };
  // Removes a leading block only when both its opening and closing marks are in the text;
  // otherwise s stays as it was and the loop below ends. A comment that runs past the 4096 bytes
  // pictureProblem reads therefore makes the file fail.
  auto skipPast = [&](std::string_view open, std::string_view close) {
    if (!s.starts_with(open)) return false;
    const std::size_t end = s.find(close, open.size());
    if (end == std::string_view::npos) return false;
    s.remove_prefix(end + close.size());
    return true;
  };
  skipSpace();
  skipPast("<?xml", "?>");
  for (;;) {
    skipSpace();
    if (!skipPast("<!--", "-->") && !skipPast("<!DOCTYPE", ">")) break;
  }
  // The character after the tag name is checked too, so a longer element name that merely begins
  // with svg fails.
  return s.starts_with("<svg") && s.size() > 4 &&
         (std::isspace(static_cast<unsigned char>(s[4])) || s[4] == '>' || s[4] == '/');
}

// What is wrong with a sprite's picture file, or nothing.
std::optional<std::string> pictureProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return "is missing";
  // Tested before the file is opened, as opening a pipe could wait for a writer and a folder has
  // no text to read.
  if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot be read";
  if (size > kMaxSvgBytes) return "is larger than " + std::to_string(kMaxSvgBytes >> 20) + " MB";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be read";
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (!looksLikeSvg(head)) return "is not an SVG document";
  return std::nullopt;
}

Vec2 pairOf(const json& s, const char* key, Vec2 fallback, const std::string& file,
            const std::string& where) {
  if (!s.contains(key)) return fallback;
  const auto& v = s[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw SceneDataError(file, where + "/" + key, "expected two numbers");
  // The error names the half at fault: with a good x and a y too large for a float, the size of
  // the fourth sprite is reported at /sprites/3/size/1.
  const auto x = checkedFloat(v[0].get<double>()), y = checkedFloat(v[1].get<double>());
  if (!x || !y)
    throw SceneDataError(file, where + "/" + key + (x ? "/1" : "/0"), "the number is out of range");
  return {*x, *y};
}

}  // namespace

void SpriteCatalog::loadAll(const std::filesystem::path& root) {
  std::error_code ec;
  // A missing root is no error and leaves the catalog as it was.
  if (!std::filesystem::is_directory(root, ec)) return;
  std::vector<std::filesystem::path> manifests;
  for (auto& entry : std::filesystem::directory_iterator(root, ec))
    if (entry.is_directory()) manifests.push_back(entry.path() / "manifest.json");
  if (ec) throw SceneDataError(root.string(), "", "cannot list the sprite collections");
  // Directory order is unspecified; sorting fixes which faulty manifest is reported first and
  // which of two collections sharing a name is loaded last and kept.
  std::sort(manifests.begin(), manifests.end());
  // Every folder is a collection: one without its manifest would leave its scenes blank.
  for (auto& m : manifests) loadCollection(m);
}

void SpriteCatalog::loadCollection(const std::filesystem::path& manifest) {
  const std::string file = manifest.string();
  {
    std::error_code ec;
    if (!std::filesystem::exists(manifest, ec))
      throw SceneDataError(file, "", "cannot open the sprite manifest: no such file");
  }
  const json j = readDataFile(manifest);
  if (!j.is_object()) throw SceneDataError(file, "/", "a manifest is an object");
  SpriteCollection c;
  c.folder = manifest.parent_path();
  c.name = c.folder.filename().string();
  if (j.contains("collection")) {
    if (!j["collection"].is_string())
      throw SceneDataError(file, "/collection", "expected a string");
    c.name = j["collection"].get<std::string>();
  }
  if (!j.contains("sprites") || !j["sprites"].is_array())
    throw SceneDataError(file, "/sprites", "expected a list of sprites");
  std::map<int, std::string> ids;
  std::vector<std::string> places;
  for (std::size_t i = 0; i < j["sprites"].size(); ++i) {
    const auto& s = j["sprites"][i];
    const std::string where = "/sprites/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      throw SceneDataError(file, where, "a sprite needs a \"name\"");
    SpriteInfo info;
    info.name = s["name"].get<std::string>();
    if (!s.contains("id") || !s["id"].is_number_integer())
      throw SceneDataError(file, where + "/id", "a sprite needs an integer \"id\"");
    // Range checked because a plain conversion to int could wrap: 4294967297 would become 1 and
    // might clash with another sprite.
    const auto id = checkedInteger<int>(s["id"].get<double>());
    if (!id) throw SceneDataError(file, where + "/id", "the id is out of range");
    info.id = *id;
    // emplace leaves the earlier entry in place on a clash, so it->second is the name of the
    // sprite that took the id first.
    if (auto [it, fresh] = ids.emplace(info.id, info.name); !fresh)
      throw SceneDataError(
          file, where + "/id",
          "id " + std::to_string(info.id) + " already used by \"" + it->second + "\"");
    if (c.byName(info.name))
      throw SceneDataError(file, where + "/name", "sprite \"" + info.name + "\" named twice");
    info.file = info.name + ".svg";
    if (s.contains("file")) {
      if (!s["file"].is_string()) throw SceneDataError(file, where + "/file", "expected a string");
      info.file = s["file"].get<std::string>();
    }
    // Applies to the default file name too, since that is built from the sprite's name. An
    // absolute path would replace the folder when the two are joined below, and the test for two
    // dots also refuses a name such as a..b.svg.
    if (info.file.empty() || info.file.find("..") != std::string::npos || info.file[0] == '/' ||
        info.file.find('\0') != std::string::npos)
      throw SceneDataError(file, where + "/file", "sprite files stay inside their collection");
    info.pivot = pairOf(s, "pivot", {0.5f, 0.5f}, file, where);
    info.size = pairOf(s, "size", {1, 1}, file, where);
    if (info.size.x <= 0 || info.size.y <= 0)
      throw SceneDataError(file, where + "/size", "sizes must be positive");
    // Kept in step with c.sprites, so that places[i] tells where a fault in picture i is reported.
    places.push_back(s.contains("file") ? where + "/file" : where);
    c.sprites.push_back(std::move(info));
  }
  // The pictures, once the manifest itself is known to be sound.
  for (std::size_t i = 0; i < c.sprites.size(); ++i) {
    SpriteInfo& info = c.sprites[i];
    info.path = (c.folder / info.file).string();
    if (auto problem = pictureProblem(info.path))
      throw SceneDataError(
          file, places[i],
          "the picture " + info.file + " of sprite \"" + info.name + "\" " + *problem);
  }
  // Reached only when nothing threw, so a faulty manifest leaves the map untouched. A collection
  // already held under this name is replaced, which ends the pointers given out to its sprites.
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

const SpriteInfo* SpriteCatalog::spriteInAny(const SpriteCollection* first, const std::string& name,
                                             const SpriteCollection*& from) const {
  // Stays at first when nothing is found. A caller may pass one variable as both first and from,
  // as Collect::add does, because first is a copy of the pointer.
  from = first;
  if (const SpriteInfo* info = first ? first->byName(name) : nullptr) return info;
  for (const auto& [n, c] : collections_)
    if (const SpriteInfo* info = c.byName(name)) return from = &c, info;
  return nullptr;
}

std::shared_ptr<const SpriteCatalog> readSprites(const std::filesystem::path& root) {
  auto catalog = std::make_shared<SpriteCatalog>();
  catalog->loadAll(root);
  return catalog;
}

}  // namespace pw
