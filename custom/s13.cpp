/*
 * Lays out the last scene and chains its effects to the entrance moves. The headline's landing
 * calls btn, and the landing of retry calls btneffect, which covers home too because both buttons
 * move for the same second. Either button ends the carried bicycle before the loading scene takes
 * over.
 */
#include "custom/s13.h"

#include "custom/carried_bicycle.h"
#include "effects/wobble_effects.h"
#include "frame/loading_scene.h"
#include "platform/engine.h"

using pw::Ease;
using pw::Loop;

void s13::setUp() {
  tween(pw::moveTo("text", {-0.96f, 1.272927f}, 1, 0, Ease::easeOutElastic)
            .then(pw::call<&s13::btn>()));
  tween(pw::moveTo("home", {-2.386108f, -0.8168656f}, 1, 0, Ease::easeOutElastic));
  tween(pw::moveTo("retry", {-3.783377f, -2.300122f}, 1, 0, Ease::easeOutElastic)
            .then(pw::call<&s13::btneffect>()));
  // The bicycle comes from the earlier scenes, so its size and place are set afresh here.
  pw::SceneObject& bicycle = need(carried_bicycle::kName);
  bicycle.localScale = {0.6f, 0.6f, 0};
  bicycle.localPosition = {2.910738f, -1.873796f, 0};
  need("boy").localPosition = {3.29819f, -1.122789f, 0};
}

// The headline has landed: it pulses, and the celebration plays.
void s13::btn() {
  tween(pw::scaleTo("text", {0.9f, 0.9f}, 0.5f, 0, Ease::easeOutElastic, Loop::pingPong));
  play("tasksound");
  for (std::string_view p : allBursts()) burst(p);
}

void s13::btneffect() {
  need("home").addBehaviour<jellyeffect>();
  need("retry").addBehaviour<jellyeffect>();
}

void s13::home() {
  carried_bicycle::end(engine());
  LoadingScene::leaveFor(engine(), "Scene1");
}

void s13::retry() {
  carried_bicycle::end(engine());
  LoadingScene::leaveFor(engine(), "Scene2");
}
