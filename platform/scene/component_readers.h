#pragma once
// The components of a scene object as scene data writes them: one reader for each key an
// object may carry ("position", "sprite", "audio" ...), each checking its own keys and
// values and naming the file and the place of what does not fit.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/scene/components.h"
#include "platform/scene/data_reader.h"

namespace pw {

class Engine;
class SceneObject;

// What a scene's objects name from elsewhere: pictures of the sprite collections and
// sound recipes. A scene folder with no collections or no sounds folder (a test's own
// small scenes) is not checked for that kind.
struct SceneChecks {
  std::string collection;  // the scene's default sprite collection
  bool pictures = false;
  std::filesystem::path sounds;  // empty: not checked
  std::map<std::string, bool> clips;

  [[noreturn]] void noSprite(const Reader& r, const Engine& engine, const std::string& collection,
                             const std::string& name, const std::string& where) const;
  void sound(const Reader& r, const std::string& clip, const std::string& where);
};

// Whether an object's data may carry this key as a component.
bool isComponent(std::string_view key);

// Reads every component the object's data `j` at `where` carries onto o.
void readComponents(Engine& engine, const Reader& r, SceneObject& o, const nlohmann::json& j,
                    const std::string& where, SceneChecks& checks);

// An "audio" component's data at `where`.
AudioSource readAudioSource(const Reader& r, const nlohmann::json& a, const std::string& where,
                            SceneChecks& checks);

}  // namespace pw
