/*
 * Turns a two-page sticker strip and shows the chosen sticker on the bicycle. A page turn has two
 * halves: up or down locks its own button and starts the move, and the end of that move calls
 * nextBtnfalse or backBtnfalse, which sets both buttons from the strip's world height. All choices
 * share one sticker object, which starts invisible and takes a new picture and place with each
 * valid choice.
 */
#include "custom/s12.h"

#include <array>

#include "custom/carried_bicycle.h"
#include "frame/numbered.h"
#include "platform/engine.h"

namespace {

constexpr float kPageStep = 5.94f;
constexpr float kPageSeconds = 0.5f;
constexpr float kSecondPageBelow = -2;  // world y of the strip at most this: second page
constexpr float kHomeLow = -2, kHomeHigh = 2;
// An opacity of about 0.43 marks a paging button that has nowhere to go.
constexpr float kDim = 109.0f / 255;

// Each sticker sits at a spot fitted to its picture, counted from the bicycle.
struct Spot {
  float x, y;
};
constexpr std::array<Spot, 10> kStickers{{{-0.005995f, -0.064f},
                                          {-0.005995f, -0.064f},
                                          {-0.005995f, -0.064f},
                                          {0.007875f, -0.137991f},
                                          {0.012495f, -0.087122f},
                                          {0.003245f, -0.100995f},
                                          {0.003245f, -0.114869f},
                                          {-0.005995f, -0.064f},
                                          {-0.005995f, -0.064f},
                                          {-0.005995f, -0.064f}}};

}  // namespace

void s12::setUp() {
  setPressable("down", false);
  brighten("down", false);
  tint("stickersample", 0);  // no sticker until the first choice
}

void s12::brighten(std::string_view button, bool bright) {
  need(button).setTint(pw::white(bright ? 1 : kDim));
}

void s12::turnStrip(int pages, pw::CallName then) {
  // The target is the strip's present place plus one step, so from y = 0 a forward turn ends at
  // -5.94.
  const pw::Vec3 at = need("alfaselect").worldPosition();
  tween(pw::moveTo("alfaselect", {at.x, at.y + pages * kPageStep}, kPageSeconds).then(then));
}

void s12::up() {
  // Locked before the move starts, so a second tap cannot add another step to a strip already
  // moving.
  setPressable("up", false);
  turnStrip(-1, pw::call<&s12::nextBtnfalse>());
  play("slidesound");
}

void s12::nextBtnfalse() {
  setPressable("down", true);
  brighten("down", true);
  setPressable("up", true);
  // Home lies between -2 and 2, so one step forward lands between -7.94 and -3.94, which this
  // limit always catches.
  if (need("alfaselect").worldPosition().y <= kSecondPageBelow) {
    brighten("up", false);
    brighten("down", true);
    setPressable("up", false);
    setPressable("down", true);
  }
}

void s12::down() {
  setPressable("up", true);
  brighten("up", true);
  setPressable("down", false);
  turnStrip(+1, pw::call<&s12::backBtnfalse>());
  play("slidesound");
}

// Home again, exactly, wherever the move ended.
void s12::backBtnfalse() {
  pw::SceneObject& strip = need("alfaselect");
  strip.localPosition = {0, 0, 0};
  setPressable("down", true);
  // Read after the reset, so it gives the height at which the strip's parent places home.
  const float y = strip.worldPosition().y;
  if (y >= kHomeLow && y <= kHomeHigh) {
    brighten("down", false);
    brighten("up", true);
    setPressable("down", false);
    setPressable("up", true);
  }
}

void s12::sticker(int num) {
  need("stickersample").setTint(pw::white(1));
  flourish({.x = 1.954155f, .y = 1.148917f, .sound = "slidesound", .particles = {"fixpar1"}});
  // A number outside 1 to 10 still plays the flourish but keeps the previous picture and place;
  // number 4 reads entry 3.
  if (num < 1 || num > static_cast<int>(kStickers.size())) return;
  pw::SceneObject& sample = need("stickersample");
  sample.setSpriteName(numbered("b", num));
  sample.localPosition = {kStickers[num - 1].x, kStickers[num - 1].y, 0};
}

void s12::onButtonDown() {
  carried_bicycle::hang(engine(), "stickersample");
}
