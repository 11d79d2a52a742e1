#include "platform/sdl/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_log.h"
#include "platform/sdl/clip_region.h"

namespace pw::sdl {
namespace {

// Only shows beyond the art of very odd window shapes.
constexpr SDL_Color kMargin{40, 44, 72, 255};

Uint8 byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
SDL_Color sdlColor(const Color& c) {
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

float distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// A backdrop is an unturned picture that covers the whole reference view; it is stretched
// about the view's centre until it covers whatever the window shows beyond that view.
std::array<Vec2, 4> coverMargins(std::array<Vec2, 4> q, const Transform2D& t, const View& view) {
  if (t.b != 0 || t.c != 0) return q;
  const WorldRect b = bounds(q), ref = view.reference(), vis = view.visible();
  constexpr float eps = 0.01f;
  if (b.left > ref.left + eps || b.right < ref.right - eps || b.bottom > ref.bottom + eps ||
      b.top < ref.top - eps)
    return q;
  const Vec2 c{(ref.left + ref.right) / 2, (ref.bottom + ref.top) / 2};
  float k = 1;
  auto need = [&](float visible, float have) {
    if (have > 1e-4f) k = std::max(k, visible / have);
  };
  need(c.x - vis.left, c.x - b.left);
  need(vis.right - c.x, b.right - c.x);
  need(c.y - vis.bottom, c.y - b.bottom);
  need(vis.top - c.y, b.top - c.y);
  if (k > 1)
    for (Vec2& p : q) p = {c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k};
  return q;
}

bool offScreen(const std::array<Vec2, 4>& q, const View& view) {
  const WorldRect b = bounds(q), v = view.visible();
  return b.right < v.left || b.left > v.right || b.top < v.bottom || b.bottom > v.top;
}

PixelRect toPixels(const View& view, const WorldRect& r) {
  const Vec2 a = view.toScreen({r.left, r.top}), b = view.toScreen({r.right, r.bottom});
  const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
  const int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

View viewFor(const Engine& engine, int w, int h) {
  const SceneObject* cam = engine.mainCamera();
  if (!cam) return View(w, h);
  const Vec3 p = cam->worldPosition();
  return View(w, h, {p.x, p.y}, 2 * cam->camera->halfHeight);
}

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), texts_(renderer) {}

void Painter::draw(const Engine& engine, const std::vector<Particle>& particles, int w, int h) {
  view_ = viewFor(engine, w, h);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, kMargin.r, kMargin.g, kMargin.b, kMargin.a);
  SDL_RenderClear(renderer_);
  const DrawList list = buildDrawList(engine, particles);
  for (const DrawItem& item : list.items) drawItem(engine, list, item);
  sprites_.endFrame();
}

void Painter::drawItem(const Engine& engine, const DrawList& list, const DrawItem& item) {
  auto paint = [&] {
    switch (item.kind) {
      case DrawItem::Kind::sprite:
        return drawSprite(engine, *item.object);
      case DrawItem::Kind::material:
        return drawMaterial(engine, *item.object);
      case DrawItem::Kind::fill:
        return drawFill(*item.object);
      case DrawItem::Kind::text:
        return drawText(*item.object);
      case DrawItem::Kind::particle:
        return drawParticle(engine, *item.particle);
    }
  };
  const std::string* group =
      item.object && item.object->sprite && !item.object->sprite->maskGroup.empty()
          ? &item.object->sprite->maskGroup
          : nullptr;
  std::vector<PixelRect> reveal, hide;
  if (group)
    for (const MaskArea& m : list.masks)
      if (m.group == *group) (m.reveal ? reveal : hide).push_back(toPixels(view_, m.rect));
  if (reveal.empty() && hide.empty()) return paint();
  const PixelRect screen{0, 0, view_.pixelWidth(), view_.pixelHeight()};
  for (const PixelRect& r : visibleRegion(screen, reveal, hide)) {
    const SDL_Rect clip{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    paint();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Pictures that are only moved, scaled, turned or mirrored go through SDL's copy, which
// every renderer samples exactly; a sheared one (a turned child of an unevenly scaled
// parent) falls back to two textured triangles.
void Painter::drawQuad(SDL_Texture* texture, const std::array<Vec2, 4>& q, const Color& tint,
                       float u0, float v0, float u1, float v1) {
  const SDL_Color c = sdlColor(tint);
  if (c.a == 0 || !texture) return;
  Vec2 s[4];
  for (int i = 0; i < 4; ++i) s[i] = view_.toScreen(q[i]);
  const Vec2 ex{s[1].x - s[0].x, s[1].y - s[0].y}, ey{s[3].x - s[0].x, s[3].y - s[0].y};
  const float w = std::hypot(ex.x, ex.y), h = std::hypot(ey.x, ey.y);
  if (w < 1e-3f || h < 1e-3f) return;
  const Vec2 up{ex.y / w * h, -ex.x / w * h};  // the picture's top, unmirrored
  const float tolerance = 0.01f * std::max(w, h) + 0.05f;
  const bool upright = std::hypot(ey.x - up.x, ey.y - up.y) < tolerance;
  const bool flipped = std::hypot(ey.x + up.x, ey.y + up.y) < tolerance;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (upright || flipped) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                       static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    const Vec2 mid{(s[0].x + s[2].x) / 2, (s[0].y + s[2].y) / 2};
    const SDL_FRect dst{mid.x - w / 2, mid.y - h / 2, w, h};
    const double angle = std::atan2(ex.y, ex.x) / kDegToRad;
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                      flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  } else {
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex v[4];
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < 4; ++i) v[i] = {{s[i].x, s[i].y}, white, {uv[i][0], uv[i][1]}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

void Painter::drawSprite(const Engine& engine, const SceneObject& o) {
  const Sprite& s = *o.sprite;
  const Transform2D t = o.worldTransform();
  const SpriteCollection* c = engine.sprites().collection(s.collection);
  const SpriteInfo* info = c ? c->byName(s.name) : nullptr;
  if (!info) {
    warnOnce("unknown sprite \"" + s.name + "\" in collection \"" + s.collection + "\"");
    return drawQuad(sprites_.placeholder(), rectQuad(t, {1, 1}), white(s.tint.a));
  }
  const auto q = coverMargins(spriteQuad(t, *info), t, view_);
  if (offScreen(q, view_)) return;  // waiting off-screen: not even rasterised
  const float pixels = std::max(distance(q[0], q[1]), distance(q[0], q[3])) * view_.pixelsPerUnit();
  SDL_Texture* tex = sprites_.picture(*c, *info, pixels);
  if (!tex) return drawQuad(sprites_.placeholder(), q, white(s.tint.a));
  drawQuad(tex, q, s.tint);
}

// The texture repeats once across the material's rectangle, shifted by the shared offset
// (in texture widths): pieces of up to four tiles, each with its own texture coordinates.
void Painter::drawMaterial(const Engine& engine, const SceneObject& o) {
  const Material& m = *o.material;
  const Transform2D t = o.worldTransform();
  const SpriteCollection* c =
      o.sprite ? engine.sprites().collection(o.sprite->collection) : nullptr;
  const SpriteInfo* info = c ? c->byName(m.texture) : nullptr;
  for (auto it = engine.sprites().all().begin(); !info && it != engine.sprites().all().end(); ++it)
    if ((info = it->second.byName(m.texture))) c = &it->second;
  const Color tint = o.sprite ? o.sprite->tint : Color{};
  if (!info) {
    warnOnce("unknown material texture \"" + m.texture + "\" of material \"" + m.name + "\"");
    return drawQuad(sprites_.placeholder(), rectQuad(t, m.size), white(tint.a));
  }
  const auto whole = rectQuad(t, m.size);
  if (offScreen(whole, view_)) return;
  const float pixels =
      std::max(distance(whole[0], whole[1]), distance(whole[0], whole[3])) * view_.pixelsPerUnit();
  SDL_Texture* tex = sprites_.picture(*c, *info, pixels);
  if (!tex) return drawQuad(sprites_.placeholder(), whole, white(tint.a));
  const Vec2 off = engine.materialOffsetOf(m.name);
  auto pieces = [](float start) {  // [start, start + 1] cut at whole texture widths
    std::vector<std::pair<float, float>> out;
    const float f = start - std::floor(start);
    out.emplace_back(f, 1.0f);
    if (f > 1e-5f) out.emplace_back(0.0f, f);
    return out;
  };
  const float x0 = -m.size.x / 2, y0 = -m.size.y / 2;
  float lx = x0;
  for (auto [ua, ub] : pieces(off.x)) {
    const float w = (ub - ua) * m.size.x;
    float ly = y0;
    for (auto [va, vb] : pieces(off.y)) {  // v counts up from the picture's bottom
      const float h = (vb - va) * m.size.y;
      const std::array<Vec2, 4> q{apply(t, {lx, ly}), apply(t, {lx + w, ly}),
                                  apply(t, {lx + w, ly + h}), apply(t, {lx, ly + h})};
      drawQuad(tex, q, tint, ua, 1 - vb, ub, 1 - va);
      ly += h;
    }
    lx += w;
  }
}

void Painter::drawRoundedBar(const Transform2D& t, float x0, float x1, Vec2 size, float radius,
                             const Color& color) {
  const float h = size.y;
  const float r = std::min({radius, (x1 - x0) / 2, h / 2});
  if (x1 - x0 <= 0 || h <= 0) return;
  const SDL_Color c = sdlColor(color);
  if (c.a == 0) return;
  constexpr int kSteps = 8;
  std::vector<SDL_Vertex> v;
  auto add = [&](Vec2 local) {
    const Vec2 s = view_.toScreen(apply(t, local));
    v.push_back({{s.x, s.y}, c, {0, 0}});
  };
  add({(x0 + x1) / 2, 0});
  const Vec2 centres[4] = {
      {x1 - r, h / 2 - r}, {x0 + r, h / 2 - r}, {x0 + r, -h / 2 + r}, {x1 - r, -h / 2 + r}};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kSteps; ++i) {
      const float a = (corner * 90.0f + i * 90.0f / kSteps) * kDegToRad;
      add({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
    }
  std::vector<int> idx;
  const int rim = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= rim; ++i) idx.insert(idx.end(), {0, i, i % rim + 1});
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void Painter::drawFill(const SceneObject& o) {
  const FillImage& f = *o.fill;
  const Transform2D t = o.worldTransform();
  const float left = -f.size.x / 2, right = left + f.size.x * f.amount;
  const float r = f.size.y / 2;
  drawRoundedBar(t, left, left + f.size.x, f.size, r, f.back);
  drawRoundedBar(t, left, right, f.size, r, f.color);
  // A soft shine along the top makes the bar read as a full, round tube.
  Transform2D shine = t;
  shine.tx += t.c * f.size.y * 0.18f;
  shine.ty += t.d * f.size.y * 0.18f;
  const float inset = f.size.y * 0.2f;
  if (right - left > 2 * inset)
    drawRoundedBar(shine, left + inset, right - inset, {f.size.x, f.size.y * 0.3f}, r,
                   {1, 1, 1, 0.35f * f.color.a});
}

void Painter::drawText(const SceneObject& o) {
  const Text& x = *o.text;
  if (x.text.empty() || x.size <= 0) return;
  const Transform2D t = o.worldTransform();
  const float pixels = x.size * std::hypot(t.c, t.d) * view_.pixelsPerUnit();
  const TextPicture pic = texts_.picture(o.id().index, x.text, pixels);
  if (!pic.texture) return;
  const float unit = x.size / pic.fontPixels;
  drawQuad(pic.texture, rectQuad(t, {pic.width * unit, pic.height * unit}), x.color);
}

void Painter::drawParticle(const Engine& engine, const Particle& p) {
  const float r = p.rotation * kDegToRad;
  Transform2D t{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), p.position.x, p.position.y};
  const float pixels = p.size * view_.pixelsPerUnit();
  if (p.sprite.empty()) return drawQuad(sprites_.softDot(), rectQuad(t, {p.size, p.size}), p.color);
  const SpriteCollection* c = engine.sprites().collection("common");
  const SpriteInfo* info = c ? c->byName(p.sprite) : nullptr;
  if (!info) {
    warnOnce("unknown particle sprite \"" + p.sprite + "\" in collection \"common\"");
    return drawQuad(sprites_.placeholder(), rectQuad(t, {p.size, p.size}), white(p.color.a));
  }
  const float k = p.size / std::max(info->size.x, info->size.y);
  const Vec2 size{info->size.x * k, info->size.y * k};
  if (offScreen(rectQuad(t, size, info->pivot), view_)) return;
  SDL_Texture* tex = sprites_.picture(*c, *info, pixels);
  drawQuad(tex ? tex : sprites_.placeholder(), rectQuad(t, size, info->pivot), p.color);
}

}  // namespace pw::sdl
