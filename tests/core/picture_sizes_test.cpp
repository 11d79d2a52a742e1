// The size an object's picture is made at from frame to frame: its own size while it holds
// still, a stand-in while it grows or shrinks.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/picture/picture_sizing.h"

namespace {

TEST(PictureSizes, AnObjectIsMadeAtItsOwnSizeUnlessItsSizeChanges) {
  struct Case {
    const char* what;
    std::vector<float> widths;  // frame by frame; 0: not drawn that frame
    std::vector<bool> held;     // for the frames it is drawn
  };
  const int still = pw::PictureSizes::kStillFrames;
  std::vector<float> growsThenStops = {100, 110, 120};
  std::vector<bool> heldAfter = {true, false, false};
  for (int i = 0; i < still + 1; ++i) {
    growsThenStops.push_back(130);
    heldAfter.push_back(i >= still);
  }
  const Case cases[] = {
      // A scene's backdrop on its first frames: remade at another size for a frame or two, it
      // would cost a whole picture for nothing.
      {"new, then the same size", {1680, 1680, 1680, 1680, 1680}, {true, true, true, true, true}},
      {"new, then growing", {100, 110, 120}, {true, false, false}},
      {"growing, then still for a while", growsThenStops, heldAfter},
      {"back after a break at another size", {100, 110, 0, 140, 140}, {true, false, true, true}},
  };
  for (const Case& c : cases) {
    pw::PictureSizes sizes;
    const pw::ObjectId id{1, 1};
    std::vector<bool> held;
    for (float w : c.widths) {
      sizes.beginFrame();
      if (w > 0) {
        const std::optional<pw::PictureSize> size = sizes.held(id, w, 50);
        held.push_back(size.has_value());
        if (size) {
          EXPECT_EQ(size->w, static_cast<int>(w)) << c.what;
        }
      }
      sizes.endFrame();
    }
    EXPECT_EQ(held, c.held) << c.what;
  }
}

}  // namespace
