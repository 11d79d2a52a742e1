#include "custom/s11.h"

#include <array>

#include "custom/carried_bicycle.h"
#include "effects/wobble_effects.h"
#include "frame/numbered.h"
#include "platform/engine.h"

using pw::Ease;

namespace {
constexpr int kColours = 4;
constexpr std::array<std::string_view, kColours> kPaint{"paint_0006_purple", "paint_0007_blue",
                                                        "paint_0008_green", "paint_0005_red"};
constexpr float kButtonX = 3.715317f;
constexpr std::array<float, kColours> kButtonY{1.54f, 0.28f, -0.9f, -2.11f};
constexpr std::array<float, kColours> kButtonDelay{0.1f, 0.7f, 1.0f, 1.3f};
constexpr pw::Vec3 kBicycle{-1.62f, -0.8039865f, -1};
constexpr pw::Vec2 kSample{-3.574115f, -1.959764f};
constexpr pw::Vec3 kWipeStart{-1.340817f, -0.7916762f, 0};
constexpr pw::Vec2 kWipeEnd{4.093076f, 0.1010347f};
}  // namespace

void s11::setUp() {
  need(carried_bicycle::kName).localPosition = kBicycle;
  need("samplepaint").localPosition = {kSample.x, kSample.y, 0};
  need("samplepaint2").localPosition = {kSample.x, kSample.y, -1};
  for (int i = 0; i < kColours; ++i) {
    pw::TweenRow in = pw::moveTo(numbered("c", i + 1), {kButtonX, kButtonY[i]}, 1, kButtonDelay[i],
                                 Ease::easeOutBounce);
    tween(i + 1 == kColours ? in.then(pw::call<&s11::objbtn>()) : in);
  }
  for (int i = 1; i <= kColours; ++i) setPressable(numbered("c", i), false);
}

// The buttons have landed; their entry tweens are left to end by themselves.
void s11::objbtn() {
  for (int i = 1; i <= kColours; ++i) {
    setPressable(numbered("c", i), true);
    need(numbered("c", i)).addBehaviour<jellyeffect>();
  }
}

// A colour wipe begins: the new colour on "samplepaint" comes into view behind the sweeping
// mask, over the old one on "samplepaint2"; the buttons wait until it is done.
void s11::paint(int num) {
  flourish({.x = 1.954155f,
            .y = 1.148917f,
            .sound = "slidesound",
            .particles = {"starpar1", "starpar2"},
            .soundFirst = true});
  need("DepthMask").localPosition = kWipeStart;
  tween(pw::moveTo("DepthMask", kWipeEnd, 0.8f, 0.1f).then(pw::call<&s11::previouscolor>()));
  paintButtons(false);
  if (num < 1 || num > kColours) return;
  need("samplepaint").setSpriteName(std::string(kPaint[num - 1]));
}

void s11::paintButtons(bool live) {
  for (int i = 1; i <= kColours; ++i) {
    pw::SceneObject& button = need(numbered("c", i));
    setPressable(button.name(), live);
    if (live) {
      engine().tweens().resumeAll(button.id());
    } else {
      engine().tweens().pauseAll(button.id());
      button.localScale = {1, 1, -1};
    }
  }
}

// The wipe is done: the lower layer, the one the bicycle carries, takes the new colour.
void s11::previouscolor() {
  paintButtons(true);
  const pw::SceneObject& shown = need("samplepaint");
  id = shown.sprite ? shown.sprite->id : -1;
  pw::SceneObject& carried = need("samplepaint2");
  carried.setSpriteId(id);
  carried.setTint(pw::white(1));
}

void s11::onButtonDown() {
  carried_bicycle::hang(engine(), "samplepaint2");
}

void s11::beforeNext() {
  carried_bicycle::keep(engine());
}
