#pragma once
// Every sound recipe of a folder by clip name (file name without .txt). Loading only
// parses, so knowing clip lengths is cheap; rendering is left to whoever plays them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/synth.h"

namespace pw {

class SoundBank {
 public:
  SoundBank() = default;
  // A recipe that does not parse stays a silent clip; errors() has what is wrong with it,
  // for whoever loads the bank to report (the game's start stops on it, see clipLengths).
  explicit SoundBank(const std::filesystem::path& folder);

  // Null for a clip that has no recipe (one warning per clip name, none for "").
  const Recipe* recipe(const std::string& clip) const;
  // Seconds; 0 for a clip that has no recipe.
  double length(const std::string& clip) const;
  // Whether the clip has a recipe, without a warning when it has none.
  bool has(const std::string& clip) const { return recipes_.count(clip) > 0; }
  std::vector<std::string> names() const;
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::map<std::string, Recipe> recipes_;
  std::vector<std::string> errors_;
  struct Problem {
    std::filesystem::path file;
    int line;
    std::string what;
  };
  std::vector<Problem> problems_;  // errors_, by file and line
  friend std::shared_ptr<const SoundBank> readSoundBank(const std::filesystem::path&);
};

// The recipes of a folder, for the engine (EngineConfig::sounds) and whoever plays them. The
// game's start calls it: a recipe that does not parse throws SceneDataError naming the recipe
// file and its line.
std::shared_ptr<const SoundBank> readSoundBank(const std::filesystem::path& folder);

// Whether the folder holds a recipe for the clip (false when there is none); a recipe that
// cannot be read or does not parse throws SceneDataError naming the file and its line.
bool hasRecipe(const std::filesystem::path& folder, const std::string& clip);

}  // namespace pw
