#pragma once
// How large each picture of a frame is made, and which are not made at all. A sprite's,
// material's or particle's size on screen comes through the view; a backdrop is stretched to
// cover the picture a screen of another shape shows; whatever lies beyond the picture is
// culled, not even rasterised; and an object's picture is made at its own size while the
// object holds that size, else at a near size made already, else at a size bucket, so that a
// scale tween does not rasterise every frame. No SDL: any front end that rasterises the
// sprites' pictures sizes them the same way.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/picture/clip_region.h"
#include "platform/picture/picture_frame.h"
#include "platform/picture/sprite_catalog.h"
#include "platform/picture/view.h"
#include "platform/scene/object_id.h"

namespace pw {

class Engine;
class SceneObject;
struct DrawItem;
struct Particle;
struct Transform2D;

// The largest side of a picture that is rasterised.
inline constexpr int kLargestPicture = 4096;

struct PictureSize {
  int w = 0, h = 0;
};

// A sprite picture at the size it is rasterised.
struct PicturePick {
  const SpriteCollection* collection = nullptr;
  const SpriteInfo* info = nullptr;
  int w = 0, h = 0;
};

// The view for a frame of w x h pixels, from the engine's main camera.
View viewFor(const Engine& engine, int pixelWidth, int pixelHeight);
// The camera's picture in pixels within the output: its edges fall on whole pixels wherever
// the fit allows.
PixelRect picturePixels(const View& view);
// A world rectangle in pixels, out to whole pixels.
PixelRect toPixels(const View& view, const WorldRect& r);

// A backdrop, an unturned picture that covers the whole reference view, stretched about the
// view's centre until it covers the picture the output shows beyond that view; any other
// picture's corners as they are.
std::array<Vec2, 4> coverPicture(std::array<Vec2, 4> corners, const Transform2D& t,
                                 const View& view);
// Whether the corners lie wholly outside the picture, where nothing is seen.
bool offScreen(const std::array<Vec2, 4>& corners, const View& view);
// A material's texture: a sprite of the object's collection, else of any collection.
const SpriteInfo* materialTexture(const Engine& engine, const SceneObject& o,
                                  const SpriteCollection*& collection);
// The sprite picture a draw item shows and the pixels it covers on screen; false when it
// shows none or lies off-screen (particles count as on-screen).
bool pictureArea(const Engine& engine, const DrawItem& item, const View& view,
                 const SpriteCollection*& collection, const SpriteInfo*& info, Vec2& pixels);
// Whether a sprite item lies over the whole picture, unturned, untinted and unmasked, in
// `collection`: nothing beneath it shows when its picture is opaque.
bool coversPicture(const Engine& engine, const DrawItem& item, const SpriteCollection* collection,
                   const SpriteInfo& info, const View& view);
// The part of a backdrop's picture (coversPicture) of w x h pixels that shows, in the
// picture's own pixels, when it is copied one to one: a picture larger than the screen need
// not be kept whole. Nothing when it shows whole or is drawn at another size than its own.
std::optional<PixelRect> shownPart(const SceneObject& o, const SpriteInfo& info, const View& view,
                                   int w, int h);
// Whether a picture this many pixels wide and high is rasterised at all.
bool rasterised(int w, int h);

// The size each object's picture is made at, from frame to frame.
class PictureSizes {
 public:
  // An object that is new, back after a break, or the same size for this many frames is
  // held still: its picture is made at its own size.
  static constexpr int kStillFrames = 3;

  void beginFrame() { ++frame_; }
  // Now and then forgets the objects that are gone.
  void endFrame();
  // The object's own size, between 1 and kLargestPicture a side, while it is held still;
  // nothing while its size changes (changingSize).
  std::optional<PictureSize> held(ObjectId id, float pixelsWide, float pixelsHigh);

 private:
  struct Seen {  // an object's picture size on the frame it was last drawn
    int w = 0, h = 0;
    std::uint64_t frame = 0;
    int same = 0;       // frames before that one at this size
    bool held = false;  // made at its own size on that frame
  };
  std::unordered_map<ObjectId, Seen> seen_;
  std::uint64_t frame_ = 0;
};

// A picture's size while its size changes: `have`, a size of it made already, stands in when
// it is near, scaled by a little; else each side on its own step, so that a squash and
// stretch reuses a few pictures too.
PictureSize changingSize(float pixelsWide, float pixelsHigh, std::optional<PictureSize> have);

// The pictures the first frame at w x h shows, at their own sizes, particles left out: to be
// rasterised before there is a renderer to draw them with.
std::vector<PicturePick> firstFramePictures(const Engine& engine,
                                            const std::vector<Particle>& particles, int w, int h);

}  // namespace pw
