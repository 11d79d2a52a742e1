/*
 * Loads a folder of recipe texts into a map keyed by file stem and answers lookups from it. The
 * constructor records recipes that do not parse and goes on; readSoundBank builds the same bank
 * but turns the first recorded problem into a SceneDataError, so the caller chooses between a
 * tolerant and a strict load. hasRecipe works without a bank and parses the one file it is asked
 * about.
 */
#include "platform/sound/sound_bank.h"

#include "platform/scene/scene_data_error.h"
#include "platform/services/game_log.h"

namespace pw {

SoundBank::SoundBank(const std::filesystem::path& folder) {
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty range instead of an exception, and the
  // check after the loop warns.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    try {
      recipes_[name] = loadRecipe(entry.path());
    } catch (const RecipeError& e) {
      errors_.push_back(e.what());
      problems_.push_back({entry.path(), e.line(), e.problem()});
      // Leaves an entry without events: has() is true for it and length() gives 0, with no
      // warning.
      recipes_[name].name = name;
    }
  }
  if (ec || recipes_.empty()) warnOnce("no sound recipes in " + folder.string());
}

const Recipe* SoundBank::recipe(const std::string& clip) const {
  auto it = recipes_.find(clip);
  if (it != recipes_.end()) return &it->second;
  if (!clip.empty()) warnOnce("no sound recipe for clip \"" + clip + "\"; it stays silent");
  return nullptr;
}

double SoundBank::length(const std::string& clip) const {
  const Recipe* r = recipe(clip);
  return r ? r->duration() : 0;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> out;
  for (const auto& [name, r] : recipes_) out.push_back(name);
  return out;
}

namespace {

[[noreturn]] void recipeFailed(const std::filesystem::path& file, int line,
                               const std::string& what) {
  throw SceneDataError(file.string(), line ? "line " + std::to_string(line) : "", what);
}

}  // namespace

std::shared_ptr<const SoundBank> readSoundBank(const std::filesystem::path& folder) {
  auto bank = std::make_shared<const SoundBank>(folder);
  // Directory order is unspecified, so with several bad recipes the one reported can differ
  // between systems.
  if (!bank->problems_.empty()) {
    const auto& p = bank->problems_.front();
    recipeFailed(p.file, p.line, p.what);
  }
  return bank;
}

bool hasRecipe(const std::filesystem::path& folder, const std::string& clip) {
  // A clip is named by its file's stem: nothing that leads out of the folder.
  if (clip.empty() || clip[0] == '.' || clip.find_first_of("/\\") != std::string::npos ||
      clip.find('\0') != std::string::npos)
    return false;
  const std::filesystem::path file = folder / (clip + ".txt");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  try {
    loadRecipe(file);
  } catch (const RecipeError& e) {
    recipeFailed(file, e.line(), e.problem());
  }
  return true;
}

}  // namespace pw
