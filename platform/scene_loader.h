#pragma once
// Scene data: one JSON file per scene under scenes/, described in the README.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// Reads and parses scenes/NAME.json; throws SceneDataError.
SceneData loadSceneFile(const std::filesystem::path& root, const std::string& name);
// Creates the scene's objects, then their behaviours with their fields, then checks the
// named calls the data wires up; throws SceneDataError naming the place in the file.
void instantiate(Engine& engine, const BehaviourRegistry& registry, const SceneData& data);

}  // namespace pw
