// The view fitted into window shapes, raster buckets, mask regions and the input timeline:
// the maths the window front end stands on, without a screen.
#include <gtest/gtest.h>

#include "platform/input/input_timeline.h"
#include "platform/picture/clip_region.h"
#include "platform/picture/view.h"

namespace {

using pw::PixelRect;
using pw::Vec2;
using pw::View;

TEST(RenderView, TheReferenceViewFitsWholeAndCentredIntoEveryShape) {
  struct Shape {
    int w, h;
    float ppu;  // pixels per world unit
  };
  const Shape shapes[] = {{1280, 720, 120}, {1024, 768, 100},  {2560, 1080, 180},
                          {1024, 600, 100}, {3840, 2160, 360}, {600, 1000, 600 / 10.24f},
                          {5120, 1440, 240}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const View v(s.w, s.h);
    EXPECT_NEAR(v.pixelsPerUnit(), s.ppu, 1e-3);
    const Vec2 topLeft = v.toScreen({-5.12f, 3}), bottomRight = v.toScreen({5.12f, -3});
    EXPECT_GE(topLeft.x, -1e-3);
    EXPECT_GE(topLeft.y, -1e-3);
    EXPECT_LE(bottomRight.x, s.w + 1e-3);
    EXPECT_LE(bottomRight.y, s.h + 1e-3);
    EXPECT_NEAR(topLeft.x, s.w - bottomRight.x, 1e-2);  // equal margins left and right
    EXPECT_NEAR(topLeft.y, s.h - bottomRight.y, 1e-2);
    // One side of the reference view touches the window's edges.
    EXPECT_TRUE(std::abs(topLeft.x) < 1e-2 || std::abs(topLeft.y) < 1e-2);
    const auto vis = v.visible();
    EXPECT_NEAR(vis.width() * v.pixelsPerUnit(), s.w, 1e-2);
    EXPECT_NEAR(vis.height() * v.pixelsPerUnit(), s.h, 1e-2);
    // The picture: 16:9 and 6 high where the screen has room, cut to the screen elsewhere,
    // always holding the reference view.
    const auto pic = v.picture();
    EXPECT_NEAR(pic.height(), 6, 1e-4);
    EXPECT_NEAR(pic.width(), std::min(6 * 16 / 9.0f, vis.width()), 1e-4);
    EXPECT_NEAR(pic.left, -pic.right, 1e-4);
    EXPECT_LE(pic.left, -5.12f + 1e-4);
  }
}

TEST(RenderView, ScreenAndWorldRoundTripAroundTheCamera) {
  const View v(1920, 1080, {3, -1}, 6);
  const Vec2 centre = v.toScreen({3, -1});
  EXPECT_NEAR(centre.x, 960, 1e-3);
  EXPECT_NEAR(centre.y, 540, 1e-3);
  const Vec2 up = v.toScreen({3, 0});  // world y up is screen y down
  EXPECT_LT(up.y, centre.y);
  for (Vec2 p : {Vec2{0, 0}, Vec2{-4.5f, 2.75f}, Vec2{7, -3.5f}}) {
    const Vec2 back = v.toWorld(v.toScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
  const View zoomed(1280, 720, {}, 3);  // a camera showing half the height
  EXPECT_NEAR(zoomed.pixelsPerUnit(), 240, 1e-3);
}

TEST(RenderView, RasterBucketsCoverThePictureAndComeInFewSizes) {
  int last = 0, distinct = 0;
  for (float px = 1; px < 3000; px += 0.5f) {
    const int b = pw::rasterBucket(px);
    EXPECT_GE(b, px);
    EXPECT_LE(b, std::max(4.0f, px * 1.1893f) + 1);
    EXPECT_GE(b, last);
    distinct += b != last;
    last = b;
  }
  EXPECT_LE(distinct, 44);
  EXPECT_EQ(pw::rasterBucket(100000), 4096);
  EXPECT_EQ(pw::rasterBucket(-5), 4);
}

TEST(RenderMasks, VisibleRegionsOfHidingAndRevealingMasks) {
  const PixelRect screen{0, 0, 100, 50};
  struct Case {
    const char* what;
    std::vector<PixelRect> reveal, hide;
    long long area;
  };
  const Case cases[] = {
      {"no masks", {}, {}, 5000},
      {"a hiding mask", {}, {{10, 10, 20, 20}}, 5000 - 400},
      {"a hiding mask half off screen", {}, {{-10, -10, 20, 20}}, 5000 - 100},
      {"two overlapping hiding masks", {}, {{0, 0, 20, 20}, {10, 10, 20, 20}}, 5000 - 700},
      {"a revealing mask", {{10, 10, 20, 20}}, {}, 400},
      {"two overlapping revealing masks", {{0, 0, 20, 20}, {10, 10, 20, 20}}, {}, 700},
      {"revealed, then partly hidden", {{0, 0, 40, 40}}, {{20, 0, 40, 40}}, 800},
      {"a revealing mask off screen", {{200, 200, 10, 10}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto region = pw::visibleRegion(screen, c.reveal, c.hide);
    EXPECT_EQ(pw::area(region), c.area);
    for (std::size_t i = 0; i < region.size(); ++i) {  // disjoint, inside the screen
      EXPECT_EQ(pw::intersect(region[i], screen), region[i]);
      for (std::size_t j = i + 1; j < region.size(); ++j)
        EXPECT_TRUE(pw::intersect(region[i], region[j]).empty());
    }
  }
}

TEST(RenderInput, EveryFrameIsOneReplayableCommand) {
  pw::InputTimeline t;
  pw::Input in;
  EXPECT_EQ(t.nextFrame(in), "");
  t.pointerMove({1, 1});  // hovering does not move the pointer
  EXPECT_EQ(t.nextFrame(in), "");
  EXPECT_EQ(in.pointer, (Vec2{0, 0}));

  t.pointerDown({1.5f, -0.25f});  // a tap shorter than a frame
  t.pointerUp();
  EXPECT_EQ(t.nextFrame(in), "press 1.5 -0.25");
  EXPECT_TRUE(in.pointerDown);
  EXPECT_EQ(t.nextFrame(in), "release");
  EXPECT_FALSE(in.pointerDown);

  t.pointerDown({0, 0});
  EXPECT_EQ(t.nextFrame(in), "press 0 0");
  t.pointerMove({0.1f, 0.2f});
  t.pointerMove({0.3f, 0.4f});
  t.pointerUp();  // the last position holds for a frame before the release
  EXPECT_EQ(t.nextFrame(in), pw::pointerCommand("move", {0.3f, 0.4f}));
  EXPECT_EQ(in.pointer, (Vec2{0.3f, 0.4f}));
  EXPECT_EQ(t.nextFrame(in), "release");

  t.backDown();
  t.backUp();  // a quick back press still holds for one frame
  EXPECT_EQ(t.nextFrame(in), "key back");
  EXPECT_TRUE(in.backHeld);
  EXPECT_EQ(t.nextFrame(in), "");
  EXPECT_FALSE(in.backHeld);
}

TEST(RenderInput, PointerCommandsReadBackAsTheSameFloats) {
  for (float x : {0.1f, -3.14159f, 5.12f, 1e-7f, 123.456789f}) {
    const std::string c = pw::pointerCommand("move", {x, -x});
    float a = 0, b = 0;
    ASSERT_EQ(std::sscanf(c.c_str(), "move %f %f", &a, &b), 2);
    EXPECT_EQ(a, x);
    EXPECT_EQ(b, -x);
  }
}

}  // namespace
