#include "custom/s10.h"

#include <array>

#include "custom/carried_bicycle.h"
#include "effects/wobble_effects.h"
#include "frame/numbered.h"
#include "platform/engine.h"

using pw::Ease;

namespace {
constexpr int kTyres = 3;
constexpr float kButtonX = 3.923242f;
constexpr std::array<float, kTyres> kButtonY{1.047467f, -0.38f, -1.77f};
constexpr std::array<float, kTyres> kButtonDelay{0.1f, 0.3f, 0.5f};
}  // namespace

void s10::setUp() {
  for (int i = 0; i < kTyres; ++i) {
    pw::TweenRow in =
        pw::moveTo(numbered("t", i + 1), {kButtonX, kButtonY[i]}, 1, kButtonDelay[i], Ease::spring);
    tween(i + 1 == kTyres ? in.then(pw::call<&s10::objbtn>()) : in);
  }
  for (int i = 1; i <= kTyres; ++i) setPressable(numbered("t", i), false);
  tint("sample", 0);  // no tyres until the first choice
}

// The buttons have landed: they wobble and can be pressed for the rest of the scene.
void s10::objbtn() {
  for (int i = 1; i <= kTyres; ++i) engine().tweens().stopAll(need(numbered("t", i)).id());
  for (int i = 1; i <= kTyres; ++i) {
    setPressable(numbered("t", i), true);
    need(numbered("t", i)).addBehaviour<tyreeffect>();
  }
}

void s10::tyre(int num) {
  need("sample").setTint(pw::white(1));
  tween(pw::turnTo("sample", -180, 0.5f).then(pw::call<&s10::resetrot>()));
  flourish({.x = 1.954155f, .y = 1.148917f, .sound = "slidesound", .particles = {}});
  if (num < 1 || num > kTyres) return;
  need("sample").setSpriteName(numbered("tyre ", num));
}

// The half turn is over: the tyres stand square and sparkle.
void s10::resetrot() {
  need("sample").localRotation = {0, 0, 0};
  burst("fixpar1");
  burst("fixpar2");
}

void s10::onButtonDown() {
  need(carried_bicycle::kName).setParent(nullptr, true);
}

void s10::beforeNext() {
  carried_bicycle::keep(engine());
}
