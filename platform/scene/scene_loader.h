#pragma once
// Scene data: one JSON file per scene under scenes/, described in the README.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/components.h"
#include "platform/scene/object_id.h"

namespace pw {

class Engine;
class BehaviourRegistry;

struct SceneData {
  std::string file;
  nlohmann::json json;
  // Where each of json["objects"] was written (includes put other files' objects first):
  // errors about an object name that file and the place in it.
  struct Origin {
    std::string file;
    std::string where;
  };
  std::vector<Origin> origins;
};

// Limits on outside data, checked before anything is read or walked.
constexpr int kMaxDataDepth = 64;                        // JSON nesting and object nesting
constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;  // a scene, kit or manifest
constexpr int kMaxIncludes = 64;                         // included files, all levels together

// Reads one JSON data file (a scene, a kit, a sprite manifest): only a regular file of at
// most kMaxDataFileBytes, nested at most kMaxDataDepth levels, with every number finite.
// Throws SceneDataError naming the file and the place (line and column, or a JSON pointer).
nlohmann::json readDataFile(const std::filesystem::path& file);

// Reads and parses scenes/NAME.json; throws SceneDataError.
SceneData loadSceneFile(const std::filesystem::path& root, const std::string& name);
// Every audio source of the scene's objects, those of included files too, read as a load
// reads them (whether each clip has a recipe is left to the sound bank); throws
// SceneDataError.
std::vector<AudioSource> audioSources(const SceneData& data);
// Creates the scene's objects with their components and parents, and no behaviours: the
// scene as data, for a look at what it holds. Throws SceneDataError like instantiate.
std::vector<ObjectId> createSceneObjects(Engine& engine, const SceneData& data);
// Creates the scene's objects, then their behaviours with their fields, then checks the
// named calls the data wires up; throws SceneDataError naming the place in the file.
void instantiate(Engine& engine, const BehaviourRegistry& registry, const SceneData& data);

}  // namespace pw
