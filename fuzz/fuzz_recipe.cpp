// The sound-recipe parser on one input; short clips are also rendered, and a short music loop
// also played from its score. A RecipeError is the answer to a bad recipe; anything else is a
// fault.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sound/score.h"
#include "platform/sound/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pw::Recipe recipe;
  try {
    recipe =
        pw::parseRecipe(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const pw::RecipeError&) {
    return 0;
  }
  const double seconds = recipe.duration();
  if (!(seconds >= 0) || !std::isfinite(seconds)) __builtin_trap();
  if (seconds <= 0.5 && recipe.events.size() <= 64) {
    pw::Pcm pcm = pw::render(recipe);
    for (float s : pcm.samples)
      if (!std::isfinite(s)) __builtin_trap();
    if (recipe.streamed()) {
      const pw::Score score(recipe);
      pw::ScorePlayer player(score);
      std::vector<float> out(2 * 2 * score.frames() + 2);
      player.next(out.data(), out.size() / 2);
      for (float s : out)
        if (!std::isfinite(s)) __builtin_trap();
    }
  }
  return 0;
}
