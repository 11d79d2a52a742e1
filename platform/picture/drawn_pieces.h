#pragma once
// The pieces an item of the draw list is drawn in, worked out once for every front end:
// a material's texture tiles, a fill bar's three rounded bars, and the clip rectangles a
// masked sprite is drawn inside. Each front end turns them into its own drawing calls.
#include <array>
#include <optional>
#include <vector>

#include "platform/picture/clip_region.h"
#include "platform/picture/draw_list.h"

namespace pw {

// One tile of a material's texture: its corners in the world (bottom left, bottom right,
// top right, top left) and the part of the texture it shows, v counting down.
struct MaterialTile {
  std::array<Vec2, 4> quad;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The texture repeats once across the material's rectangle, shifted by the shared offset
// (in texture widths): up to four tiles, each with its own texture coordinates.
std::vector<MaterialTile> materialTiles(const Material& m, const Transform2D& t, Vec2 offset);

// A bar with rounded ends along the x axis of `at`, from x0 to x1, `height` tall about
// y = 0, its corners of `radius` (never more than half its length or height).
struct RoundedBar {
  Transform2D at;
  float x0 = 0, x1 = 0, height = 0, radius = 0;
  Color color;
};

// The fill image's bars, bottom first: the background, the filled part and a shine along
// its top. Bars without length or height are left out.
struct FillBars {
  std::array<RoundedBar, 3> bars;
  int count = 0;
  const RoundedBar* begin() const { return bars.data(); }
  const RoundedBar* end() const { return bars.data() + count; }
};
FillBars fillBars(const FillImage& f, const Transform2D& t);

// The bar's outline in world units, for a front end that draws it as triangles: its centre,
// then the rim around all four corners, each rim point joined to the next and the last to
// the first.
std::vector<Vec2> roundedBarOutline(const RoundedBar& bar);

// The rectangles of the screen a masked sprite shows in (drawn once inside each), cut to
// `picture`; none when the item is not masked.
std::optional<std::vector<PixelRect>> maskedRegion(const DrawList& list, const DrawItem& item,
                                                   const View& view, const PixelRect& picture);

}  // namespace pw
