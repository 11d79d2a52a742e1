// Drawing a small test scene: the order things are drawn in, the manifests the sprites
// come from, and a headless screenshot whose pixels show each object where it belongs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "fixture.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/view.h"
#include "platform/scene/scene_data_error.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/svg_raster.h"

namespace {

const std::filesystem::path kTestScenes =
    std::filesystem::path(PW_SOURCE_DIR) / "tests/data/render";

// No particles are passed, so each item stands for a scene object and item.object can be followed.
// The list is built anew on each call and so shows changes made since the last one.
std::vector<std::string> drawnNames(const pw::Engine& e) {
  std::vector<std::string> names;
  for (const auto& item : pw::buildDrawList(e, {}).items) names.push_back(item.object->name());
  return names;
}

TEST(RenderOrder, SortingOrderThenFartherFirstThenSceneOrder) {
  pwtest::Stage stage(kTestScenes);
  pw::Engine& e = stage.start("Test");
  const std::vector<std::string> expected{"backdrop", "under",  "over",   "far",    "near",
                                          "first",    "second", "halves", "masked", "turned"};
  EXPECT_EQ(drawnNames(e), expected);

  // Masks travel in a list of their own beside the items. The left edge checked here, x = 3, is
  // the one the screenshot test samples on both sides, at 2.75 and 3.25.
  const auto list = pw::buildDrawList(e, {});
  ASSERT_EQ(list.masks.size(), 1u);
  EXPECT_EQ(list.masks[0].group, "m");
  EXPECT_FALSE(list.masks[0].reveal);
  EXPECT_NEAR(list.masks[0].rect.left, 3.0f, 1e-4);
  EXPECT_NEAR(list.masks[0].rect.top, -0.5f, 1e-4);

  // Moving an object nearer or raising its order changes its place; activity and the
  // parents' activity decide whether it is drawn at all.
  stage.obj("far").localPosition.z = -1;
  stage.obj("first").sprite->sortingOrder = 100;
  stage.obj("hidden").setActive(true);
  stage.obj("mirror").setActive(false);
  const std::vector<std::string> after{"backdrop", "under",  "over",   "near",   "far",
                                       "second",   "masked", "turned", "hidden", "first"};
  EXPECT_EQ(drawnNames(e), after);
}

TEST(RenderOrder, ParticlesSortAmongSpritesByTheirOrder) {
  pwtest::Stage stage(kTestScenes);
  pw::Engine& e = stage.start("Test");
  // The draw list points at these elements, as the checks below show, so the vector gets its size
  // up front and must not grow while the list is in use.
  std::vector<pw::Particle> particles(2);
  particles[0].sortingOrder = 2;  // with "over", after it: no emitter is drawn last
  particles[1].sortingOrder = -200;
  particles[1].emitter = stage.obj("under").id();
  const auto list = pw::buildDrawList(e, particles);
  ASSERT_GE(list.items.size(), 5u);
  EXPECT_EQ(list.items[0].particle, &particles[1]);
  EXPECT_EQ(list.items[1].object->name(), "backdrop");
  EXPECT_EQ(list.items[3].object->name(), "over");
  EXPECT_EQ(list.items[4].particle, &particles[0]);
}

TEST(RenderManifest, BrokenManifestsNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* place;
  };
  // Places are paths into the JSON, counted from 0. Two sprites with the same id or name are
  // reported at the second one, hence /sprites/1. The last text breaks off before it is whole
  // JSON, so the message gives a byte position instead.
  const Case cases[] = {
      {R"({"sprites": [{"name": "a", "id": 1}, {"name": "b", "id": 1}]})", "/sprites/1/id"},
      {R"({"sprites": [{"name": "a", "id": 1}, {"name": "a", "id": 2}]})", "/sprites/1/name"},
      {R"({"sprites": [{"id": 1}]})", "/sprites/0"},
      {R"({"sprites": [{"name": "a"}]})", "/sprites/0/id"},
      {R"({"sprites": [{"name": "a", "id": 1, "size": [0, 1]}]})", "/sprites/0/size"},
      {R"({"sprites": [{"name": "a", "id": 1, "pivot": [0.5]}]})", "/sprites/0/pivot"},
      {R"({"sprites": [{"name": "a", "id": 1, "file": "../../x.svg"}]})", "/sprites/0/file"},
      {R"({"sprites": {}})", "/sprites"},
      {R"({"sprites": [)", "byte"},
  };
  const auto dir = pwtest::freshDir("pw-manifest");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto file = dir / "manifest.json";
    std::ofstream(file) << c.text;
    pw::SpriteCatalog catalog;
    try {
      catalog.loadCollection(file);
      ADD_FAILURE() << "loaded";
    } catch (const pw::SceneDataError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

// Every sprite of the game has its picture, and the picture's shape is the sprite's.
TEST(RenderManifest, EveryGameSpriteHasAnSvgOfItsOwnShape) {
  pw::SpriteCatalog catalog;
  catalog.loadAll(std::filesystem::path(PW_SOURCE_DIR) / "scenes/sprites");
  ASSERT_NE(catalog.collection("common"), nullptr);
  ASSERT_NE(catalog.collection("backgrounds"), nullptr);
  // Skips the first two numbers of the viewBox, which may be negative, and captures the width and
  // height. A viewBox of 0 0 760 400 gives 760 and 400, an aspect of 1.9, and the sprite may
  // differ by 2 % of that, 0.038.
  const std::regex viewBox(
      R"re(viewBox="\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)\s*")re");
  for (const auto& [name, c] : catalog.all())
    for (const pw::SpriteInfo& s : c.sprites) {
      SCOPED_TRACE(name + "/" + s.name);
      std::ifstream in(c.folder / s.file);
      ASSERT_TRUE(in) << "no file " << s.file;
      std::stringstream text;
      text << in.rdbuf();
      std::smatch m;
      // The match holds iterators into this string, so it needs a name and must live as long as m
      // is read.
      const std::string svg = text.str();
      ASSERT_TRUE(std::regex_search(svg, m, viewBox)) << "no viewBox";
      const double aspect = std::stod(m[1]) / std::stod(m[2]);
      EXPECT_NEAR(aspect, s.size.x / s.size.y, 0.02 * aspect);
    }
  for (int n = 1; n <= 13; ++n)
    EXPECT_NE(catalog.sprite("backgrounds", "bg_scene" + std::to_string(n)), nullptr) << n;
  EXPECT_NE(catalog.sprite("backgrounds", "bg_loading"), nullptr);
}

// The rasteriser draws no clip paths: the logo card's rays are cut to its rounded border in
// the drawing itself, so its corners stay clear.
TEST(RenderManifest, TheLogoCardsCornersStayClearOfItsFill) {
  std::ifstream in(std::filesystem::path(PW_SOURCE_DIR) / "scenes/sprites/menu/logo_card.svg");
  std::stringstream svg;
  svg << in.rdbuf();
  constexpr int w = 760, h = 400;
  // One 32-bit number per pixel in rows without padding, hence the w * 4 bytes a row below; 0 and
  // h ask for the whole card as one band.
  std::vector<std::uint32_t> argb(w * h);
  bool opaque = false;
  ASSERT_TRUE(pw::sdl::rasteriseBand(svg.str(), w, h, 0, h, argb.data(), w * 4, opaque));
  auto alpha = [&](int x, int y) { return argb[y * w + x] >> 24; };
  // Each corner is sampled 4 pixels in from both edges, and 14, 14 lies further along the diagonal
  // but still outside the rounded border.
  for (auto [x, y] : {std::pair{4, 4}, {w - 5, 4}, {4, h - 5}, {w - 5, h - 5}, {14, 14}})
    EXPECT_EQ(alpha(x, y), 0u) << x << ", " << y;
  // A buffer left blank would pass the corner checks, so the middle has to be filled.
  EXPECT_EQ(alpha(w / 2, h / 2), 255u);
}

// Holds a picture read back from disk. The surface stays null when loading fails, so callers check
// it before at(). The destructor frees it, so there must be one owner: keep a Pixels as a local
// and do not copy it.
struct Pixels {
  SDL_Surface* surface = nullptr;
  explicit Pixels(const std::string& file) {
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
      // RGBA32 puts red, green, blue and alpha in that byte order on any machine, which at()
      // relies on. The conversion makes a new surface, so the loaded one is freed here.
      surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
    }
  }
  ~Pixels() { SDL_FreeSurface(surface); }
  SDL_Color at(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than 4 * w. x and y are not checked and must
    // lie inside the picture.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {row[0], row[1], row[2], row[3]};
  }
};

bool near(SDL_Color c, int r, int g, int b) {
  // A channel may be up to 39 off, which leaves room for smoothing and rounding but still tells
  // the plain test colours apart. Alpha is not compared.
  return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

// 1280 x 720 shows 120 pixels per unit around the origin.
int sx(float x) {
  return static_cast<int>(640 + 120 * x);
}
int sy(float y) {
  // World y points up and rows count down: sy(1.5) is 360 - 180 = 180 and sy(-1.5) is 540.
  return static_cast<int>(360 - 120 * y);
}

TEST(RenderScreenshot, HeadlessShotShowsEveryObjectWhereItBelongs) {
  const auto dir = pwtest::freshDir("pw-shot");
  const auto script = dir / "shot.txt", png = dir / "test.png";
  std::ofstream(script) << "step 0.1\nshot " << png.string() << "\nquit\n";
  const std::string cmd = std::string(PW_BINARY) + " --headless --scenes " + kTestScenes.string() +
                          " --scene Test --data-dir " + dir.string() + " --script " +
                          script.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Pixels p(png.string());
  ASSERT_NE(p.surface, nullptr);
  ASSERT_EQ(p.surface->w, 1280);
  ASSERT_EQ(p.surface->h, 720);
  struct Spot {
    const char* what;
    float x, y;
    int r, g, b;
  };
  // Overlaps are sampled in pairs, one point where two things cover each other and one just beside
  // it, so that both order and place are tested. The backdrop points land close to opposite
  // corners: sx(-5.3) is 640 - 636 = 4.
  const Spot spots[] = {
      {"higher order on top", -3, 1.5f, 0, 255, 0},
      {"lower order around it", -3.4f, 1.5f, 255, 0, 0},
      {"nearer on top", 0, 1.5f, 0, 0, 255},
      {"farther around it", 0.4f, 1.5f, 0, 255, 0},
      {"later in the scene on top", 3, 1.5f, 0, 0, 255},
      {"earlier around it", 3.4f, 1.5f, 255, 0, 0},
      {"a mirrored parent swaps the halves: left", -3.5f, -1.5f, 0, 0, 255},
      {"a mirrored parent swaps the halves: right", -2.5f, -1.5f, 255, 0, 0},
      {"outside the mask", 2.75f, -1.5f, 0, 0, 255},
      {"inside the hiding mask", 3.25f, -1.5f, 255, 255, 255},
      {"turned about its pivot: inside", -0.3f, -0.8f, 255, 0, 0},
      {"turned about its pivot: outside", 0.3f, -1.4f, 255, 255, 255},
      {"the backdrop fills the picture", -5.3f, 2.9f, 255, 255, 255},
      {"the backdrop fills the picture", 5.3f, -2.9f, 255, 255, 255},
  };
  for (const Spot& s : spots) {
    const SDL_Color c = p.at(sx(s.x), sy(s.y));
    EXPECT_TRUE(near(c, s.r, s.g, s.b))
        << s.what << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  std::filesystem::remove_all(dir);
}

// A picture the scene data cannot name any more, set while the game runs, shows as a
// magenta checker and is reported once.
TEST(RenderScreenshot, AnUnknownPictureShowsAsAMagentaChecker) {
  pwtest::Stage stage(kTestScenes);
  pw::Engine& e = stage.start("Test");
  pw::SceneObject& o = e.create("missing");
  o.sprite = pw::Sprite{};
  o.sprite->collection = "test";
  o.sprite->sortingOrder = 8;
  o.setSpriteName("nothing");
  o.localPosition = {4.6f, 2.6f, 0};
  o.localScale = {0.4f, 0.4f, 1};
  const auto dir = pwtest::freshDir("pw-missing");
  const auto png = dir / "missing.png";
  // write() returns an error text, so an empty string means the file was made.
  ASSERT_EQ(pw::sdl::Screenshotter().write(e, {}, png.string()), "");
  Pixels p(png.string());
  ASSERT_NE(p.surface, nullptr);
  int magenta = 0;
  // Rows grow downwards, so the loop starts from the higher y. The block spans about 1174 to 1210
  // across and 30 to 66 down, some 1296 pixels; over 100 magenta ones are enough because a checker
  // fills only part of it.
  for (int y = sy(2.75f); y < sy(2.45f); ++y)
    for (int x = sx(4.45f); x < sx(4.75f); ++x) magenta += near(p.at(x, y), 255, 0, 255);
  EXPECT_GT(magenta, 100);
  std::filesystem::remove_all(dir);
}

// Scene data may place and scale an object anywhere a float reaches; drawing it converts
// to whole pixels without overflow, and the rest of the picture still shows.
TEST(RenderScreenshot, ObjectsFarBeyondTheScreenDrawWithoutOverflow) {
  pwtest::Stage stage(kTestScenes);
  pw::Engine& e = stage.start("Test");
  // A far position, a vast size, and a far position with a mirrored, almost flat shape. At 120
  // pixels a unit 3e9 becomes 3.6e11, far past the largest int, 2147483647, and C++ does not
  // define such a cast.
  const pw::Vec3 places[][2] = {{{1e30f, -1e30f, 0}, {1, 1, 1}},
                                {{0, 0, 0}, {1e30f, 1e30f, 1}},
                                {{3e9f, 0, 0}, {-1e20f, 1e-30f, 1}}};
  int n = 0;
  for (const auto& [position, scale] : places) {
    pw::SceneObject& o = e.create("far" + std::to_string(n++));
    o.sprite = pw::Sprite{};
    o.sprite->collection = "test";
    o.setSpriteName("red");
    o.localPosition = position;
    o.localScale = scale;
    o.localRotation = {0, 0, 1e30f};
  }
  const auto dir = pwtest::freshDir("pw-far");
  EXPECT_EQ(pw::sdl::Screenshotter().write(e, {}, (dir / "far.png").string()), "");
  std::filesystem::remove_all(dir);
}

// A text set while playing may be of any length: it is drawn cut to its first kilobyte, at
// the start of a character, and the picture is made.
TEST(RenderScreenshot, ATextOfAnyLengthIsDrawn) {
  pwtest::Stage stage(kTestScenes);
  pw::Engine& e = stage.start("Test");
  pw::SceneObject& o = e.create("long");
  o.text = pw::Text{};
  o.text->text.reserve(20'000'001);
  // One byte in front puts each é at an odd offset, so an even limit cuts through one. With 1024
  // bytes, W and 511 é take 1023, and the next would need 1025.
  o.text->text = "W";
  for (int i = 0; i < 10'000'000; ++i) o.text->text += "\xc3\xa9";  // é
  const std::string_view drawn = pw::drawnText(o.text->text);
  EXPECT_EQ(drawn.size(), pw::kMaxTextBytes - 1) << "not in the middle of an é";
  const auto dir = pwtest::freshDir("pw-long-text");
  EXPECT_EQ(pw::sdl::Screenshotter().write(e, {}, (dir / "long.png").string()), "");
  std::filesystem::remove_all(dir);
}

// On a screen of another shape the picture shows whole or cut to the screen, a quiet border
// fills the margins, and whatever waits beyond the picture stays hidden.
TEST(RenderScreenshot, OnEveryShapeWhatWaitsBeyondThePictureStaysHidden) {
  pwtest::Stage stage(kTestScenes);
  pw::Engine& e = stage.start("Test");
  auto place = [&](const char* name, const char* sprite, pw::Vec2 at) {
    pw::SceneObject& o = e.create(name);
    o.sprite = pw::Sprite{};
    o.sprite->collection = "test";
    o.sprite->sortingOrder = 8;
    o.setSpriteName(sprite);
    o.localPosition = {at.x, at.y, 0};
  };
  place("waitsRight", "red", {5.9f, 0});  // wholly beyond the 16:9 picture's 5.33
  place("waitsAbove", "blue", {0, 3.6f});
  place("straddles", "green", {5.3f, -1});
  struct Spot {
    const char* what;
    pw::Vec2 at;
    bool inPicture;
    int r, g, b;
  };
  const SDL_Color border{40, 44, 72, 255};
  const Spot spots[] = {
      {"a scene object", {-3, 1.5f}, true, 0, 255, 0},
      {"the part inside the picture", {5.05f, -1}, true, 0, 255, 0},
      {"the part beyond the picture", {5.6f, -1}, false, border.r, border.g, border.b},
      {"waiting to the right", {5.9f, 0}, false, border.r, border.g, border.b},
      {"waiting above", {0, 3.6f}, false, border.r, border.g, border.b},
  };
  const auto dir = pwtest::freshDir("pw-shapes");
  // 1024x768 shows 100 pixels a unit, so the picture narrows to 5.12 each side, which still holds
  // 5.05, and the view reaches up to 3.84, so 3.6 lies in the margin. 2560x1080 shows 180 a unit
  // and reaches 7.11 sideways, bringing 5.6 and 5.9 into the margins.
  for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {2560, 1080}, {720, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const auto png = dir / "shape.png";
    ASSERT_EQ(pw::sdl::Screenshotter(w, h).write(e, {}, png.string()), "");
    Pixels p(png.string());
    ASSERT_NE(p.surface, nullptr);
    ASSERT_EQ(p.surface->w, w);
    const pw::View view(w, h);
    for (const Spot& s : spots) {
      // At 1280x720 the spot at 5.9 falls on x = 1348 and is passed over, since there is no pixel
      // to read.
      const pw::Vec2 px = view.toScreen(s.at);
      if (px.x < 0 || px.y < 0 || px.x >= w || px.y >= h) continue;  // beyond this screen
      EXPECT_EQ(view.picture().contains(s.at), s.inPicture) << s.what;
      const SDL_Color c = p.at(static_cast<int>(px.x), static_cast<int>(px.y));
      EXPECT_TRUE(near(c, s.r, s.g, s.b))
          << s.what << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
