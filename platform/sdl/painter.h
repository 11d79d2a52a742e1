#pragma once
// Draws one frame of the engine's scene onto an SDL renderer of any output size: the
// reference view fitted and centred, a quiet border in the margins around the camera's
// picture, then every sprite, material, fill bar, text and particle in draw order, masked
// where asked and cut to the picture.
#include <memory>
#include <string>
#include <vector>

#include "platform/picture/clip_region.h"
#include "platform/picture/draw_list.h"
#include "platform/picture/drawn_pieces.h"
#include "platform/picture/picture_sizing.h"
#include "platform/picture/scene_pictures.h"
#include "platform/picture/view.h"
#include "platform/scene/particles.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_textures.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pw {
class Engine;
}

namespace pw::sdl {

class Painter {
 public:
  // `target`: the picture a software renderer draws into, when it is not a window's.
  Painter(SDL_Renderer* renderer, SvgRasteriser& rasteriser, SDL_Surface* target = nullptr);

  // Draws into the renderer's current target, pixelWidth x pixelHeight. Every picture the
  // frame lacks is rasterised side by side before the first is drawn.
  void draw(const Engine& engine, const std::vector<Particle>& particles, int pixelWidth,
            int pixelHeight);
  // Starts rasterising a picture that a coming frame will draw `pixels` wide and high.
  void prefetch(const SpriteInfo& info, Vec2 pixels);
  // Starts rasterising every picture the scene shows when it opens, at this view's size;
  // those of objects it hides at first once it has opened.
  void prefetchScene(const Engine& engine, const std::string& scene);
  // The view of the last frame drawn, for turning pointer positions into world ones.
  const View& view() const { return view_; }
  std::size_t textureBytes() const { return sprites_.bytes(); }
  // The next frame is drawn whole, for when the window may have lost its pixels.
  void drawWholeNext() { canvas_.drawWholeNext(); }
  // Shows the frame draw() drew: what changed, or nothing when nothing did.
  void show() { canvas_.show(); }
  // Pixels the last frame drew again: where it differed from the one before.
  long long redrawnArea() const { return canvas_.redrawnArea(); }

 private:
  // A sprite's picture for this frame, at the size PictureSizes picks.
  using Pick = PicturePick;
  Pick pick(const Engine& engine, const DrawItem& item);
  void prefetch(const ScenePicture& p);
  Pick sized(const SceneObject* o, const SpriteCollection* c, const SpriteInfo* info,
             float pixelsWide, float pixelsHigh);
  Picture picture(const Pick& p);
  // Whether the item is an opaque picture over the whole picture, so nothing shows beneath.
  bool coversPicture(const Engine& engine, const DrawItem& item, const Pick& p);
  void clipToPicture();
  void drawItem(const Engine& engine, const DrawList& list, const DrawItem& item, const Pick& p);
  void drawSprite(const Engine& engine, const SceneObject& o, const Pick& p);
  void drawMaterial(const Engine& engine, const SceneObject& o, const Pick& p);
  void drawFill(const SceneObject& o);
  void drawText(const SceneObject& o);
  void drawParticle(const Particle& p, const Pick& pick);
  Picture placeholder();
  void drawQuad(const Picture& picture, const std::array<Vec2, 4>& world, const Color& tint,
                float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1, std::uint64_t version = 0);
  void drawRoundedBar(const RoundedBar& bar);

  SpriteTextures sprites_;
  TextTextures texts_;
  Canvas canvas_;
  View view_;
  PixelRect picture_;     // the camera's picture on screen
  bool margins_ = false;  // the picture leaves margins: drawing is cut to it
  PictureSizes sizes_;
  std::vector<Pick> picks_;  // kept between frames to spare the allocation
  std::string scene_;        // the scene of the last frame drawn
  // The coming scene's pictures of objects hidden at first, asked for once it opens.
  std::vector<ScenePicture> later_;
  std::string laterScene_;
};

// Starts rasterising what the first frame at w x h shows, before there is a renderer to
// draw it with; a painter on the same rasteriser picks the pictures up. It reads the SVG
// files, so it is called on a thread of its own while the window opens.
void startFirstFrame(SvgRasteriser& rasteriser, const Engine& engine,
                     const std::vector<Particle>& particles, int w, int h);

}  // namespace pw::sdl
