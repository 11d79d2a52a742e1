#include "platform/web/page_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/picture/clip_region.h"
#include "platform/picture/drawn_pieces.h"
#include "platform/picture/picture_sizing.h"
#include "platform/picture/pixels.h"

namespace pw::web {
namespace {

// Names kept before they are dropped and counted anew: a text that changes every frame
// (a counter) must not grow them for ever.
constexpr std::size_t kMaxNames = 4096;
constexpr PixelRect kNoClip{-1, -1, -1, -1};

}  // namespace

const std::string& PageDrawing::name(int id) const {
  static const std::string kNone;
  return id >= 0 && std::size_t(id) < names_.size() ? names_[std::size_t(id)] : kNone;
}

int PageDrawing::nameId(const std::string& text) {
  if (auto it = ids_.find(text); it != ids_.end()) return it->second;
  if (names_.size() >= kMaxNames) {
    names_.clear();
    ids_.clear();
    ++generation_;  // the page forgets the names it holds
  }
  names_.push_back(text);
  return ids_[text] = int(names_.size() - 1);
}

void PageDrawing::command(PageOp op, int id, Vec2 origin, Vec2 xEnd, Vec2 yEnd, const Color& c,
                          const std::array<float, 6>& extra, const PixelRect& clip) {
  commands_.insert(commands_.end(),
                   {float(op), float(id), xEnd.x - origin.x, xEnd.y - origin.y, yEnd.x - origin.x,
                    yEnd.y - origin.y, origin.x, origin.y, c.r, c.g, c.b, c.a});
  commands_.insert(commands_.end(), extra.begin(), extra.end());
  commands_.insert(commands_.end(), {float(clip.x), float(clip.y), float(clip.w), float(clip.h)});
}

void PageDrawing::quad(PageOp op, int id, const std::array<Vec2, 4>& q, const Color& tint, float u0,
                       float v0, float u1, float v1, float rw, float rh) {
  // Corners bottom left, bottom right, top right, top left: the unit square's top left is
  // the quad's top left, its x runs to the top right, its y down to the bottom left.
  command(op, id, view_.toScreen(q[3]), view_.toScreen(q[2]), view_.toScreen(q[0]), tint,
          {u0, v0, u1, v1, rw, rh}, clip_);
}

void PageDrawing::build(const Engine& engine, const std::vector<Particle>& particles, int width,
                        int height) {
  view_ = viewFor(engine, width, height);
  const PixelRect pic = picturePixels(view_);
  commands_.assign({0, float(generation_), float(pic.x), float(pic.y), float(pic.w), float(pic.h)});
  const DrawList list = buildDrawList(engine, particles);
  for (const DrawItem& it : list.items) {
    const std::size_t before = commands_.size();
    clip_ = {0, 0, -1, -1};
    item(engine, it);
    // A masked sprite is drawn once for each rectangle of the region it shows in.
    if (commands_.size() == before) continue;
    const auto region = maskedRegion(list, it, view_, pic);
    if (!region) continue;
    const std::vector<float> drawn(commands_.begin() + std::ptrdiff_t(before), commands_.end());
    commands_.resize(before);
    for (const PixelRect& r : *region)
      for (std::size_t c = 0; c < drawn.size(); c += kStride) {
        commands_.insert(commands_.end(), drawn.begin() + std::ptrdiff_t(c),
                         drawn.begin() + std::ptrdiff_t(c + kStride));
        float* clip = &commands_[commands_.size() - 4];
        clip[0] = float(r.x), clip[1] = float(r.y), clip[2] = float(r.w), clip[3] = float(r.h);
      }
  }
  commands_[0] = float((commands_.size() - kHeader) / kStride);
}

void PageDrawing::item(const Engine& engine, const DrawItem& it) {
  // The picture an item shows and the pixels it covers, sized and culled as every front end
  // sizes them; each of its parts is made at a size step of that.
  const SpriteCollection* c = nullptr;
  const SpriteInfo* info = nullptr;
  Vec2 px;
  auto picture = [&](const std::array<Vec2, 4>& q, const Color& tint, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1) {
    if (tint.a <= 0 || offScreen(q, view_)) return;
    quad(PageOp::picture, nameId((c->folder / info->file).string()), q, tint, u0, v0, u1, v1,
         float(rasterBucket(px.x)), float(rasterBucket(px.y)));
  };
  switch (it.kind) {
    case DrawItem::Kind::sprite: {
      if (!pictureArea(engine, it, view_, c, info, px)) return;
      const Transform2D t = it.object->worldTransform();
      picture(coverPicture(spriteQuad(t, *info), t, view_), it.object->sprite->tint);
      return;
    }
    case DrawItem::Kind::material: {
      if (!pictureArea(engine, it, view_, c, info, px)) return;
      const SceneObject& o = *it.object;
      const Material& m = *o.material;
      const Transform2D t = o.worldTransform();
      const Color tint = o.sprite ? o.sprite->tint : Color{};
      for (const MaterialTile& tile : materialTiles(m, t, engine.materialOffsetOf(m.name)))
        picture(tile.quad, tint, tile.u0, tile.v0, tile.u1, tile.v1);
      return;
    }
    case DrawItem::Kind::fill: {
      for (const RoundedBar& bar : fillBars(*it.object->fill, it.object->worldTransform())) {
        if (bar.color.a <= 0) continue;
        command(PageOp::bar, 0, view_.toScreen(apply(bar.at, {0, 0})),
                view_.toScreen(apply(bar.at, {1, 0})), view_.toScreen(apply(bar.at, {0, 1})),
                bar.color, {bar.x0, bar.x1, bar.height, bar.radius, 0, 0}, kNoClip);
      }
      return;
    }
    case DrawItem::Kind::text: {
      const Text& x = *it.object->text;
      if (x.text.empty() || x.size <= 0 || x.color.a <= 0) return;
      // The unit square is one letter height tall and wide about the object's position;
      // the page centres the text on it.
      // A text longer than its place is drawn smaller, as the page measures it in its font.
      quad(PageOp::text, nameId(x.text), rectQuad(it.object->worldTransform(), {x.size, x.size}),
           x.color, x.width > 0 ? x.width / x.size : 0);
      return;
    }
    case DrawItem::Kind::particle: {
      const Particle& p = *it.particle;
      const float r = p.rotation * kDegToRad;
      const Transform2D t{std::cos(r), std::sin(r),  -std::sin(r),
                          std::cos(r), p.position.x, p.position.y};
      if (p.sprite.empty()) return quad(PageOp::dot, 0, rectQuad(t, {p.size, p.size}), p.color);
      if (!pictureArea(engine, it, view_, c, info, px)) return;
      const float k = p.size / std::max(info->size.x, info->size.y);
      picture(rectQuad(t, {info->size.x * k, info->size.y * k}, info->pivot), p.color);
      return;
    }
  }
}

}  // namespace pw::web
