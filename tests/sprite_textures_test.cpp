// Which sprite pictures a scene change keeps: those its first frame draws and those made
// ahead for it; the scene left behind loses the rest.
#include "platform/sdl/sprite_textures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// The game's sprite textures on a small software renderer, with the test sprites.
class SpriteTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    textures.emplace(renderer.get(), rasteriser);
  }
  static pw::SpriteInfo sprite(const char* name, int id) {
    const std::string file = std::string(name) + ".svg";
    const auto folder = std::filesystem::path(PW_SOURCE_DIR) / "tests/data/render/sprites/test";
    return pw::SpriteInfo{name, id, file, (folder / file).string()};
  }

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
      SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer};
  pw::sdl::SvgRasteriser rasteriser{1};
  std::optional<pw::sdl::SpriteTextures> textures;  // made once the renderer is there
};

TEST_F(SpriteTexturesTest, AnOpeningSceneKeepsWhatItDrawsAndWhatWasMadeForIt) {
  const pw::SpriteInfo left = sprite("red", 0), drawn = sprite("blue", 1),
                       ahead = sprite("green", 2);
  ASSERT_TRUE(textures->picture(left, 16, 16).texture);  // the old scene's
  textures->endFrame();
  ASSERT_TRUE(textures->picture(drawn, 16, 16).texture);  // the new scene's first frame
  textures->request(ahead, 8, 8, false);                  // the coming scene's
  textures->picture(ahead, 8, 8);
  textures->request(ahead, 12, 12, false);
  while (!textures->ready(ahead, 12, 12)) SDL_Delay(1);
  textures->keepOnlyThisFrame();
  textures->endFrame();
  EXPECT_FALSE(textures->ready(left, 16, 16));
  EXPECT_TRUE(textures->ready(drawn, 16, 16));
  EXPECT_TRUE(textures->ready(ahead, 8, 8));
  EXPECT_TRUE(textures->ready(ahead, 12, 12));
  EXPECT_EQ(textures->bytes(), (16u * 16 + 8 * 8 + 12 * 12) * 4);

  // Made ahead counts as drawn once: the next scene change drops it when unused.
  textures->picture(drawn, 16, 16);
  textures->keepOnlyThisFrame();
  EXPECT_FALSE(textures->ready(ahead, 12, 12));
  EXPECT_TRUE(textures->ready(drawn, 16, 16));
}

// A backdrop larger than the screen keeps only the part that shows; once it comes to show
// more, its file is made again whole and kept whole.
TEST_F(SpriteTexturesTest, APictureKeptInPartIsMadeWholeOnceItShowsMore) {
  const pw::SpriteInfo red = sprite("red", 0);
  const pw::PixelRect part{8, 4, 64, 40};
  textures->request(red, 80, 48, true);
  textures->keepPart(red, 80, 48, part);
  const pw::sdl::Picture kept = textures->picture(red, 80, 48);
  ASSERT_TRUE(kept.texture);
  EXPECT_EQ(kept.part, part);
  EXPECT_EQ(kept.width, 80);  // still the picture's own size, for placing it
  int tw = 0, th = 0;
  SDL_QueryTexture(kept.texture, nullptr, nullptr, &tw, &th);
  EXPECT_EQ(tw, part.w);
  EXPECT_EQ(th, part.h);
  EXPECT_EQ(textures->bytes(), 64u * 40 * 4);
  EXPECT_FALSE(textures->anySize(red).texture);  // a part cannot stand in for the whole

  textures->keepPart(red, 80, 48, pw::PixelRect{8, 4, 32, 20});  // within: nothing changes
  EXPECT_EQ(textures->picture(red, 80, 48).serial, kept.serial);
  textures->keepPart(red, 80, 48, pw::PixelRect{0, 0, 64, 40});  // beyond it
  textures->keepPart(red, 80, 48, part);
  const pw::sdl::Picture whole = textures->picture(red, 80, 48);
  EXPECT_TRUE(whole.part.empty());
  EXPECT_EQ(textures->bytes(), 80u * 48 * 4);

  // One that no longer lies over the whole screen (it moved) wants all of itself too.
  const pw::SpriteInfo blue = sprite("blue", 1);
  textures->request(blue, 80, 48, true);
  textures->keepPart(blue, 80, 48, part);
  ASSERT_EQ(textures->picture(blue, 80, 48).part, part);
  textures->keepPart(blue, 80, 48, std::nullopt);
  EXPECT_TRUE(textures->picture(blue, 80, 48).part.empty());
}

}  // namespace
