#include "platform/sdl/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/file_text.h"
#include "platform/engine.h"
#include "platform/picture/clip_region.h"
#include "platform/picture/drawn_pieces.h"
#include "platform/picture/picture_sizing.h"
#include "platform/picture/pixels.h"
#include "platform/picture/quad_copy.h"
#include "platform/picture/scene_pictures.h"
#include "platform/sdl/big_blocks.h"
#include "platform/services/game_log.h"

namespace pw::sdl {
namespace {

// The quiet border around the picture on screens of another shape, and what shows where a
// scene has no backdrop.
constexpr SDL_Color kMargin{40, 44, 72, 255};

Uint8 byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
SDL_Color sdlColor(const Color& c) {
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SvgRasteriser& rasteriser, SDL_Surface* target)
    : sprites_(renderer, rasteriser), texts_(renderer), canvas_(renderer, target) {}

void Painter::draw(const Engine& engine, const std::vector<Particle>& particles, int w, int h) {
  view_ = viewFor(engine, w, h);
  picture_ = picturePixels(view_);
  const PixelRect screen{0, 0, view_.pixelWidth(), view_.pixelHeight()};
  margins_ = picture_ != screen;
  sizes_.beginFrame();
  canvas_.begin(w, h);
  const DrawList list = buildDrawList(engine, particles);
  picks_.clear();
  for (const DrawItem& item : list.items) picks_.push_back(pick(engine, item));
  // A scene that opens keeps only the pictures it draws, and those made for it ahead: the
  // scene left goes before the new one's pictures are made, not beside them.
  const bool opened = engine.sceneName() != scene_;
  if (opened) {
    for (const Pick& p : picks_)
      if (p.info) sprites_.drawnThisFrame(*p.info, p.w, p.h);
    sprites_.keepOnlyThisFrame();
    returnFreedPages();
    canvas_.allowLayer(true);
  }
  scene_ = engine.sceneName();
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const Pick& p = picks_[i];
    if (!p.info) continue;
    sprites_.request(*p.info, p.w, p.h, true);
    // A backdrop keeps the part that shows; anything else, or one that moved, all of itself.
    const DrawItem& item = list.items[i];
    const bool backdrop = pw::coversPicture(engine, item, p.collection, *p.info, view_);
    sprites_.keepPart(*p.info, p.w, p.h,
                      backdrop ? shownPart(*item.object, *p.info, view_, p.w, p.h) : std::nullopt);
  }
  // What the scene hides at first is made behind what its first frame draws.
  if (opened) {
    if (scene_ == laterScene_)
      for (const ScenePicture& p : later_) prefetch(p);
    later_.clear();
    laterScene_.clear();
  }
  // Clearing costs a pass over the whole window: under an opaque backdrop only the margins
  // are filled, plainly, as a blended veil over them would cost more than the scene.
  if (list.items.empty() || !coversPicture(engine, list.items.front(), picks_.front())) {
    canvas_.clear(kMargin);
  } else if (margins_) {
    for (const PixelRect& m : subtract(screen, picture_)) canvas_.fill(m, kMargin);
  }
  // Everything is cut to the picture, so that nothing waiting beyond it shows on a wider
  // or taller screen.
  clipToPicture();
  for (std::size_t i = 0; i < list.items.size(); ++i)
    drawItem(engine, list, list.items[i], picks_[i]);
  canvas_.end();
  sprites_.endFrame();
  sizes_.endFrame();
}

void Painter::prefetch(const SpriteInfo& info, Vec2 pixels) {
  const int w = roundPixels(pixels.x), h = roundPixels(pixels.y);
  if (rasterised(w, h)) sprites_.request(info, w, h, false);
}

void Painter::prefetch(const ScenePicture& p) {
  prefetch(*p.info, p.pixels);
  if (p.part) sprites_.keepPart(*p.info, roundPixels(p.pixels.x), roundPixels(p.pixels.y), *p.part);
}

void Painter::prefetchScene(const Engine& engine, const std::string& scene) {
  // Two scenes' pictures are the most the game ever holds: until the coming scene opens, the
  // window keeps no layer (a loading screen has little beneath what changes), and what the
  // scene hides at first waits until it has opened.
  canvas_.allowLayer(false);
  later_.clear();
  laterScene_ = scene;
  for (const ScenePicture& p : scenePictures(engine, scene, view_.pixelsPerUnit(),
                                             view_.pixelWidth(), view_.pixelHeight())) {
    if (p.hidden)
      later_.push_back(p);
    else
      prefetch(p);
  }
}

bool Painter::coversPicture(const Engine& engine, const DrawItem& item, const Pick& p) {
  if (!p.info || !pw::coversPicture(engine, item, p.collection, *p.info, view_)) return false;
  const Picture pic = picture(p);
  return pic.texture && pic.opaque;
}

void Painter::clipToPicture() {
  canvas_.setClip(margins_ ? &picture_ : nullptr);
}

Painter::Pick Painter::sized(const SceneObject* o, const SpriteCollection* c,
                             const SpriteInfo* info, float pw, float ph) {
  if (!c || !info || !(pw > 0) || !(ph > 0)) return {};
  if (o)
    if (const auto size = sizes_.held(o->id(), pw, ph)) return {c, info, size->w, size->h};
  // While the size changes, a picture made already stands in, scaled by a little.
  std::optional<PictureSize> have;
  if (const Picture made = sprites_.anySize(*info); made.texture)
    have = PictureSize{made.width, made.height};
  const PictureSize size = changingSize(pw, ph, have);
  return {c, info, size.w, size.h};
}

Painter::Pick Painter::pick(const Engine& engine, const DrawItem& item) {
  const SpriteCollection* c = nullptr;
  const SpriteInfo* info = nullptr;
  Vec2 px;
  if (!pictureArea(engine, item, view_, c, info, px)) return {};
  return sized(item.kind == DrawItem::Kind::particle ? nullptr : item.object, c, info, px.x, px.y);
}

void startFirstFrame(SvgRasteriser& rasteriser, const Engine& engine,
                     const std::vector<Particle>& particles, int w, int h) {
  for (const PicturePick& p : firstFramePictures(engine, particles, w, h)) {
    const std::string path = (p.collection->folder / p.info->file).string();
    const std::string key = pictureKey(path, p.w, p.h);
    if (rasteriser.handedOver(key)) continue;
    auto text = std::make_shared<const std::string>(fileText(path));
    if (!text->empty()) rasteriser.handOver(key, rasteriser.start(std::move(text), p.w, p.h, true));
  }
}

Picture Painter::picture(const Pick& p) {
  if (!p.info) return {};
  if (sprites_.ready(*p.info, p.w, p.h)) return sprites_.picture(*p.info, p.w, p.h);
  // Being rasterised: another size of it stands in for a frame or two.
  if (Picture other = sprites_.anySize(*p.info); other.texture) return other;
  return sprites_.picture(*p.info, p.w, p.h);
}

void Painter::drawItem(const Engine& engine, const DrawList& list, const DrawItem& item,
                       const Pick& p) {
  auto paint = [&] {
    switch (item.kind) {
      case DrawItem::Kind::sprite:
        return drawSprite(engine, *item.object, p);
      case DrawItem::Kind::material:
        return drawMaterial(engine, *item.object, p);
      case DrawItem::Kind::fill:
        return drawFill(*item.object);
      case DrawItem::Kind::text:
        return drawText(*item.object);
      case DrawItem::Kind::particle:
        return drawParticle(*item.particle, p);
    }
  };
  const auto region = maskedRegion(list, item, view_, picture_);
  if (!region) return paint();
  for (const PixelRect& r : *region) {
    canvas_.setClip(&r);
    paint();
  }
  clipToPicture();
}

// Copies go through SDL's copy, sheared pictures through its triangles (see quadCopy).
void Painter::drawQuad(const Picture& picture, const std::array<Vec2, 4>& q, const Color& tint,
                       float u0, float v0, float u1, float v1, std::uint64_t version) {
  const SDL_Color c = sdlColor(tint);
  SDL_Texture* texture = picture.texture;
  if (c.a == 0 || !texture) return;
  std::array<Vec2, 4> s;
  for (int i = 0; i < 4; ++i) s[i] = view_.toScreen(q[i]);
  int tw = picture.width, th = picture.height;
  if (tw <= 0 || th <= 0) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const QuadCopy copy = quadCopy(s, tw, th, u0, v0, u1, v1);
  if (copy.kind == QuadCopy::Kind::none) return;
  setTextureLook(texture, c,
                 picture.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const PixelRect& part = picture.part;  // the texture holds only this part of the picture
  if (copy.kind == QuadCopy::Kind::oneToOne && !part.empty()) {
    canvas_.copy(texture, version,
                 SDL_Rect{copy.at.x + part.x, copy.at.y + part.y, part.w, part.h});
  } else if (!part.empty()) {
    return;  // drawn otherwise from the next frame on, when it is made whole again
  } else if (copy.kind == QuadCopy::Kind::oneToOne) {
    canvas_.copy(texture, version, SDL_Rect{copy.at.x, copy.at.y, copy.at.w, copy.at.h});
  } else if (copy.kind == QuadCopy::Kind::turned) {
    canvas_.copy(texture, version, SDL_Rect{copy.src.x, copy.src.y, copy.src.w, copy.src.h},
                 SDL_FRect{copy.dst.x, copy.dst.y, copy.dst.w, copy.dst.h}, copy.angle,
                 copy.flipped);
  } else {
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex v[4];
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < 4; ++i) v[i] = {{s[i].x, s[i].y}, white, {uv[i][0], uv[i][1]}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    canvas_.geometry(texture, version, v, 4, kIndices, 6);
  }
}

void Painter::drawSprite(const Engine& engine, const SceneObject& o, const Pick& p) {
  const Sprite& s = *o.sprite;
  const Transform2D t = o.worldTransform();
  const SpriteCollection* c = engine.sprites().collection(s.collection);
  const SpriteInfo* info = c ? c->byName(s.name) : nullptr;
  if (!info) {
    warnOnce("unknown sprite \"" + s.name + "\" in collection \"" + s.collection + "\"");
    return drawQuad(placeholder(), rectQuad(t, {1, 1}), white(s.tint.a));
  }
  const auto q = coverPicture(spriteQuad(t, *info), t, view_);
  if (offScreen(q, view_) || !p.info) return;  // waiting off-screen: not even rasterised
  const Picture pic = picture(p);
  drawQuad(pic.texture ? pic : placeholder(), q, s.tint, 0, 0, 1, 1, pic.serial);
}

void Painter::drawMaterial(const Engine& engine, const SceneObject& o, const Pick& p) {
  const Material& m = *o.material;
  const Transform2D t = o.worldTransform();
  const SpriteCollection* c = nullptr;
  const SpriteInfo* info = materialTexture(engine, o, c);
  const Color tint = o.sprite ? o.sprite->tint : Color{};
  if (!info) {
    warnOnce("unknown material texture \"" + m.texture + "\" of material \"" + m.name + "\"");
    return drawQuad(placeholder(), rectQuad(t, m.size), white(tint.a));
  }
  const auto whole = rectQuad(t, m.size);
  if (offScreen(whole, view_) || !p.info) return;
  const Picture tex = picture(p);
  if (!tex.texture) return drawQuad(placeholder(), whole, white(tint.a));
  for (const MaterialTile& tile : materialTiles(m, t, engine.materialOffsetOf(m.name)))
    drawQuad(tex, tile.quad, tint, tile.u0, tile.v0, tile.u1, tile.v1, tex.serial);
}

void Painter::drawRoundedBar(const RoundedBar& bar) {
  const SDL_Color c = sdlColor(bar.color);
  if (c.a == 0) return;
  std::vector<SDL_Vertex> v;
  for (const Vec2& world : roundedBarOutline(bar)) {
    const Vec2 s = view_.toScreen(world);
    v.push_back({{s.x, s.y}, c, {0, 0}});
  }
  std::vector<int> idx;
  const int rim = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= rim; ++i) idx.insert(idx.end(), {0, i, i % rim + 1});
  canvas_.geometry(nullptr, 0, v.data(), static_cast<int>(v.size()), idx.data(),
                   static_cast<int>(idx.size()));
}

void Painter::drawFill(const SceneObject& o) {
  for (const RoundedBar& bar : fillBars(*o.fill, o.worldTransform())) drawRoundedBar(bar);
}

void Painter::drawText(const SceneObject& o) {
  const Text& x = *o.text;
  if (x.text.empty() || x.size <= 0) return;
  const Transform2D t = o.worldTransform();
  float pixels = x.size * std::hypot(t.c, t.d) * view_.pixelsPerUnit();
  float size = x.size;
  // A text longer than its place (a parent's text in a long language) is drawn smaller.
  if (x.width > 0)
    if (const float w = texts_.width(x.text, pixels); w > 0) {
      const float most = x.width * std::hypot(t.a, t.b) * view_.pixelsPerUnit();
      if (w > most) pixels *= most / w, size *= most / w;
    }
  const TextPicture pic = texts_.picture(o.id().index, x.text, pixels);
  if (!pic.texture) return;
  const float unit = size / pic.fontPixels;
  // One text texture can be made anew for another text: the copies tell them apart.
  const std::uint64_t version = std::hash<std::string>{}(x.text) ^ std::hash<int>{}(pic.fontPixels);
  drawQuad({pic.texture, pic.width, pic.height, false, version},
           rectQuad(t, {pic.width * unit, pic.height * unit}), x.color, 0, 0, 1, 1, version);
}

void Painter::drawParticle(const Particle& p, const Pick& pick) {
  const float r = p.rotation * kDegToRad;
  Transform2D t{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), p.position.x, p.position.y};
  if (p.sprite.empty())
    return drawQuad({sprites_.softDot(), 64, 64, false}, rectQuad(t, {p.size, p.size}), p.color);
  if (!pick.info) {
    warnOnce("unknown particle sprite \"" + p.sprite + "\" in collection \"common\"");
    return drawQuad(placeholder(), rectQuad(t, {p.size, p.size}), white(p.color.a));
  }
  const SpriteInfo& info = *pick.info;
  const float k = p.size / std::max(info.size.x, info.size.y);
  const auto q = rectQuad(t, {info.size.x * k, info.size.y * k}, info.pivot);
  if (offScreen(q, view_)) return;
  const Picture pic = picture(pick);
  drawQuad(pic.texture ? pic : placeholder(), q, p.color, 0, 0, 1, 1, pic.serial);
}

Picture Painter::placeholder() {
  return {sprites_.placeholder(), 8, 8, false};
}

}  // namespace pw::sdl
