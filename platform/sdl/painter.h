#pragma once
// Draws one frame of the engine's scene onto an SDL renderer of any output size: the
// reference view fitted and centred, backdrops stretched to cover the margins, then every
// sprite, material, fill bar, text and particle in draw order, masked where asked.
#include <memory>
#include <vector>

#include "platform/particles.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_textures.h"
#include "platform/sdl/view.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pw {
class Engine;
}

namespace pw::sdl {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  // Draws into the renderer's current target, pixelWidth x pixelHeight.
  void draw(const Engine& engine, const std::vector<Particle>& particles, int pixelWidth,
            int pixelHeight);
  // The view of the last frame drawn, for turning pointer positions into world ones.
  const View& view() const { return view_; }
  std::size_t textureBytes() const { return sprites_.bytes(); }

 private:
  void drawItem(const Engine& engine, const DrawList& list, const DrawItem& item);
  void drawSprite(const Engine& engine, const SceneObject& o);
  void drawMaterial(const Engine& engine, const SceneObject& o);
  void drawFill(const SceneObject& o);
  void drawText(const SceneObject& o);
  void drawParticle(const Engine& engine, const Particle& p);
  void drawQuad(SDL_Texture* texture, const std::array<Vec2, 4>& world, const Color& tint,
                float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
  void drawRoundedBar(const Transform2D& t, float x0, float x1, Vec2 size, float radius,
                      const Color& color);

  SDL_Renderer* renderer_;
  SpriteTextures sprites_;
  TextTextures texts_;
  View view_;
};

// Picks the view for this frame from the engine's main camera.
View viewFor(const Engine& engine, int pixelWidth, int pixelHeight);

}  // namespace pw::sdl
