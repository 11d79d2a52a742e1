#pragma once
// The plain components a scene object may carry. They hold state only; the engine's
// services (drawing, sound, particles, animation) read and advance them.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace pw {

struct Sprite {
  std::string collection;
  std::string name;  // empty: nothing drawn
  int id = -1;       // stable identifier inside the collection
  Color tint;
  int sortingOrder = 0;
  // Masks draw nothing themselves. A sprite with a maskGroup is hidden inside the masks of
  // that group (or, for masks with reveal, shown only inside them): sliding a mask over a
  // sprite uncovers or covers it.
  bool mask = false;
  bool reveal = false;
  std::string maskGroup;
};

struct AnimationClip {
  std::vector<std::string> frames;
  float fps = 12;
  bool loop = false;
};

struct SpriteAnimation {
  std::map<std::string, AnimationClip> clips;
  std::string defaultClip;
  std::string playing;  // empty when stopped
  double elapsed = 0;
  std::function<void()> onComplete;  // called once when a non-looping clip ends
};

struct BoxCollider {
  Vec3 size{1, 1, 0.2f};
  Vec3 center;
  bool trigger = false;
};

struct AudioSource {
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;
  // Engine-side state: whether the main clip plays, and one-shots for the front end.
  bool playing = false;
  double startedAt = 0;
  int playCount = 0;
  std::vector<std::string> pendingOneShots;
  bool pendingPlay = false;
  bool pendingStop = false;
};

struct ParticleSystem {
  std::string preset;
  int sortingOrder = 0;
  bool playOnAwake = false;
  bool playing = false;
  int playCount = 0;
  double startedAt = 0;
};

struct Camera {
  float halfHeight = 3;  // the view shows 6 world units vertically
};

struct FillImage {
  float amount = 0;  // 0..1, clamped on every write through setAmount
  Vec2 size{4, 0.4f};
  Color color{1, 0.8f, 0.1f, 1};
  Color back{1, 1, 1, 0.35f};
  void setAmount(float v) { amount = v < 0 ? 0 : (v > 1 ? 1 : v); }
};

// Texts are a line or two: a scene may give an object no longer one, and a front end draws
// no more than this much of a text set while the game plays.
constexpr std::size_t kMaxTextBytes = 1024;

// The text cut to at most kMaxTextBytes, at the start of a UTF-8 character.
inline std::string_view drawnText(std::string_view text) {
  if (text.size() <= kMaxTextBytes) return text;
  std::size_t end = kMaxTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

struct Text {
  std::string text;
  float size = 0.5f;  // letter height in world units
  float width = 0;    // the widest it may be drawn, in world units: a longer text is drawn
                      // smaller; 0: no limit
  Color color{0.2f, 0.2f, 0.3f, 1};
};

// A texture drawn repeated over a rectangle; objects naming the same material share
// one offset, the way scrolling backgrounds share theirs.
struct Material {
  std::string name;     // shared material name
  std::string texture;  // sprite name in the object's collection
  Vec2 size{10.24f, 6};
};

}  // namespace pw
