/*
 * Loads the .txt recipes of one folder when it is built, each under its file name without the
 * extension, and answers later lookups from that map without going back to the disk.
 */
#include "sound_bank.h"

#include <memory>

#include "game_log.h"

namespace pw {

SoundBank::SoundBank(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    try {
      recipes_[name] = loadRecipe(entry.path());
    } catch (const RecipeError& e) {
      warnOnce(std::string("sound recipe ") + e.what());
      errors_.push_back(e.what());
      // loadRecipe threw before the map was touched, so this adds an otherwise default recipe: the
      // broken clip counts as known, and recipe() does not also report it as missing.
      recipes_[name].name = name;
    }
  }
  if (ec || recipes_.empty()) warnOnce("no sound recipes in " + folder.string());
}

const Recipe* SoundBank::recipe(const std::string& clip) const {
  auto it = recipes_.find(clip);
  if (it != recipes_.end()) return &it->second;
  // An empty clip name gives null too, but without a warning.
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

std::function<double(const std::string&)> clipLengths(const std::filesystem::path& folder) {
  // Copies of the returned function share this one bank, which lives as long as the last of them.
  auto bank = std::make_shared<const SoundBank>(folder);
  return [bank](const std::string& clip) { return bank->length(clip); };
}

}  // namespace pw
