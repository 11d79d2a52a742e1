#pragma once
// One frame's drawing for the browser page, as flat numbers the page reads straight out of
// the module's memory (a Float32Array over `commands`), never as text: kStride floats a
// command, in the draw list's order, in the canvas's own pixels. Pictures and texts are
// named by ids whose text the page asks for once (`name`). No browser call here, so the
// drawing can be tested on the desktop.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/picture/clip_region.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/view.h"

namespace pw::web {

enum class PageOp { picture = 1, bar = 2, text = 3, dot = 4 };

// Every command: [op, id, a, b, c, d, e, f, r, g, b, a, u0, v0, u1, v1, rasterW, rasterH,
// clipX, clipY, clipW, clipH]. a..f map the unit square (x right, y down) to canvas pixels
// for pictures, dots and texts, and the object's own units for bars, whose u0, v0, u1, v1
// are the bar's left, right, height and corner radius; a text's u0 is the widest it may be
// drawn, in letter heights (0: no limit). clipW < 0: no clip of its own.
constexpr int kStride = 22;
// The commands start after a header: [command count, names generation, picture x, y, w, h].
constexpr int kHeader = 6;

class PageDrawing {
 public:
  void build(const Engine& engine, const std::vector<Particle>& particles, int width, int height);
  const std::vector<float>& commands() const { return commands_; }
  const std::string& name(int id) const;
  const View& view() const { return view_; }

 private:
  int nameId(const std::string& text);
  // One command: the unit square's origin and the ends of its x and y axes, its colour, the
  // six numbers after (a picture's u0, v0, u1, v1 and raster size; a bar's sizes), its clip.
  void command(PageOp op, int id, Vec2 origin, Vec2 xEnd, Vec2 yEnd, const Color& c,
               const std::array<float, 6>& extra, const PixelRect& clip);
  void quad(PageOp op, int id, const std::array<Vec2, 4>& q, const Color& tint, float u0 = 0,
            float v0 = 0, float u1 = 1, float v1 = 1, float rw = 0, float rh = 0);
  void item(const Engine& engine, const DrawItem& item);

  View view_;
  std::vector<float> commands_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> ids_;
  int generation_ = 0;
  PixelRect clip_{0, 0, -1, -1};
};

}  // namespace pw::web
