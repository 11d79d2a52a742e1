// The music made as it plays: what a score sounds is the loop the synthesiser renders whole,
// from whichever frame it starts, and every loop of the game comes round without a seam.
#include "platform/sound/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/played_sounds.h"
#include "platform/sound/sound_bank.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PW_SOURCE_DIR) / "scenes" / "sounds";

// Tails that wrap round, a note past the end, noise and a tone all the way round, vibrato.
constexpr const char* kLoop = R"(clip length=1.5 loop stereo kind=music
set wave=triangle attack=0.01 decay=0.1 sustain=0.6 release=0.3 vibrato=5 depth=0.01
notes at=0 step=0.25 : C4 E4 G4+C5 - E5*2
tone at=1.4 dur=0.3 freq=G3 pan=-0.5
tone at=1.6 dur=0.1 freq=A4 pan=0.5
noise at=0 dur=1.5 cutoff=900 vol=0.1 attack=0 decay=0 sustain=1 release=0
tone wave=sine at=0 dur=1.5 freq=97.3 vol=0.2 attack=0 decay=0 sustain=1 release=0
)";

// frames of the player, asked for in buffers of uneven sizes.
std::vector<float> listen(pw::ScorePlayer& player, std::size_t frames) {
  std::vector<float> out(2 * frames);
  for (std::size_t at = 0, size = 1; at < frames; at += size, size = size * 7 % 1500 + 1) {
    size = std::min(size, frames - at);
    player.next(out.data() + 2 * at, size);
  }
  return out;
}

TEST(Score, SoundsTheRenderedLoopFromAnyFrameOverAndOver) {
  const pw::Recipe recipe = pw::parseRecipe(kLoop, "loop.txt");
  ASSERT_TRUE(recipe.streamed());
  const pw::Pcm rendered = pw::render(recipe);  // made whole, as any other clip
  const pw::Score score(recipe);
  ASSERT_EQ(score.frames(), rendered.frames());
  const std::size_t n = score.frames();
  for (const std::size_t from : {std::size_t(0), std::size_t(12345), n - 1}) {
    SCOPED_TRACE(from);
    pw::ScorePlayer player(score, from);
    const std::vector<float> heard = listen(player, 2 * n + 999);
    float worst = 0;
    for (std::size_t i = 0; i < heard.size(); ++i)
      worst = std::max(worst, std::abs(heard[i] - rendered.samples[(2 * from + i) % (2 * n)]));
    EXPECT_LT(worst, 1e-3f * rendered.peak());  // the two gains are measured apart
  }
}

// The step from a loop's last frame to its first is one like any other in it: for every loop
// of the game, and for a low hum and a dark hiss all the way round, where any seam would
// stand far above the steps inside.
TEST(Score, EveryLoopComesRoundWithoutASeam) {
  const pw::SoundBank bank(kSounds);
  std::vector<std::pair<std::string, pw::Recipe>> loops = {
      {"hum", pw::parseRecipe("clip length=0.5 loop\ntone dur=0.5 freq=97.3 attack=0 decay=0 "
                              "sustain=1 release=0\n",
                              "hum.txt")},
      {"dark hiss", pw::parseRecipe("clip length=0.5 loop\nnoise dur=0.5 cutoff=200 attack=0 "
                                    "decay=0 sustain=1 release=0\n",
                                    "dark.txt")}};
  for (const std::string& name : bank.names())
    if (bank.recipe(name)->loop) loops.push_back({name, *bank.recipe(name)});
  EXPECT_GE(loops.size(), 4u);
  for (const auto& [name, recipe] : loops) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> s = pw::mixerSamples(recipe);
    ASSERT_GE(s.size(), 4u);
    int inside = 0, join = 0;
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t i = 2 + c; i < s.size(); i += 2)
        inside = std::max(inside, std::abs(s[i] - s[i - 2]));
      join = std::max(join, std::abs(s[c] - s[s.size() - 2 + c]));
    }
    EXPECT_LE(join, inside);
  }
}

}  // namespace
