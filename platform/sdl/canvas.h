#pragma once
// The frame's drawing calls, kept until the frame ends and then drawn where they changed.
// A target that keeps its pixels between frames (the software renderer's window surface,
// a screenshot's picture) is drawn again only inside the rectangles where this frame's
// calls differ from the last frame's, so a menu whose buttons pulse redraws the buttons,
// not the backdrop. Other renderers draw into a picture of the window's size that keeps
// its pixels in the same way, copied whole to the window on every frame that changed;
// without one they draw the window whole every frame. Beneath a call that changes on
// every frame (a title that swings), the composed pixels are kept as one picture, the
// layer, so that a changed rectangle costs one plain copy and the calls above it rather
// than every blend beneath; where a call in the layer changes (a cloud that drifts), the
// layer is mended.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/picture/clip_region.h"
#include "platform/picture/frame_changes.h"
#include "platform/sdl/turned_pictures.h"

namespace pw::sdl {

// A texture's tint and alpha (in the colour) and its blending.
SDL_Color textureLook(SDL_Texture* texture, SDL_BlendMode& blend);
// Sets them where they differ: each change costs the software renderer a new blit set-up.
void setTextureLook(SDL_Texture* texture, SDL_Color color, SDL_BlendMode blend);

class Canvas {
 public:
  // `target` is the picture a software renderer draws into, when it is not a window's.
  explicit Canvas(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Starts a frame on a target of w x h pixels.
  void begin(int w, int h);
  // Later calls are cut to `clip`, or not cut (null).
  void setClip(const PixelRect* clip);
  // The whole target in one colour, whatever the clip.
  void clear(SDL_Color color);
  // A rectangle in one colour, unblended.
  void fill(const PixelRect& rect, SDL_Color color);
  // Copies of a texture as SDL_RenderCopy and SDL_RenderCopyExF do, with the tint and
  // blending the texture has now. `version` tells apart pictures that reuse one texture
  // (a text that changed).
  void copy(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& dst,
            const SDL_Rect* src = nullptr);
  void copy(SDL_Texture* texture, std::uint64_t version, const SDL_Rect& src, const SDL_FRect& dst,
            double angle, bool flipped);
  // Triangles, as SDL_RenderGeometry draws them.
  void geometry(SDL_Texture* texture, std::uint64_t version, const SDL_Vertex* vertices, int count,
                const int* indices, int indexCount);
  // Draws the frame: all of it, or where it differs from the last one.
  void end();
  // Puts the frame end() drew on the window: only what changed, where the window allows it,
  // and nothing at all when nothing changed, as the window still shows it.
  void show();
  // The next frame is drawn whole: the target may have lost its pixels (a window event).
  void drawWholeNext() { lastW_ = lastH_ = -1; }
  // Whether the target is SDL's software renderer, which also turns and scales on the CPU.
  bool software() const { return software_; }
  // Pixels drawn by the last end(), for benchmarks.
  long long redrawnArea() const;
  // Whether a layer may be kept from the next end() on. Without one a changed rectangle
  // costs every call beneath it, and the window's worth of memory the layer takes is free.
  void allowLayer(bool allowed) { layerAllowed_ = allowed; }
  // How many of the frame's first calls the layer holds (0: none), for tests.
  std::size_t layerCalls() const { return layerCalls_; }

 private:
  enum class Kind : std::uint8_t { clear, fill, copy, copyEx, geometry };
  struct Call {
    Kind kind = Kind::copy;
    SDL_Texture* texture = nullptr;
    SDL_Color color{255, 255, 255, 255};  // the tint and alpha, or the fill colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect src{}, dst{};
    SDL_FRect dstF{};
    double angle = 0;
    bool flipped = false;
    bool clipped = false;
    PixelRect clip;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    const TurnSource* turn = nullptr;  // turned by our own pass, from these pixels
  };
  void add(Call c, PixelRect bounds, std::uint64_t version, std::uint64_t extra = 0);
  void run(std::size_t call, const PixelRect& area);
  void makeLayer(std::size_t calls);
  bool readIntoLayer(const PixelRect& r);
  void dropLayer();
  bool useKeptPicture();

  SDL_Renderer* renderer_;
  SDL_Surface* target_;             // as given
  SDL_Surface* surface_ = nullptr;  // this frame's, where our own pass can draw turned
  TurnedPictures turned_;
  bool software_ = false;
  bool keepsPixels_ = false;  // the software renderer's target, or kept_
  bool keepable_ = false;     // another renderer that can draw into a picture
  SDL_Texture* kept_ = nullptr;
  int w_ = 0, h_ = 0;
  bool clipped_ = false;
  PixelRect clip_;
  std::vector<Call> calls_;
  FrameChanges changes_;  // what each call draws and where, this frame and the last
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int lastW_ = -1, lastH_ = -1;
  std::vector<PixelRect> shown_;  // what the last end() drew, for show()
  bool intoKept_ = false;         // the last end() drew into kept_
  SDL_Texture* layer_ = nullptr;
  std::size_t layerCalls_ = 0;
  bool layerAllowed_ = true;
};

}  // namespace pw::sdl
