/*
 * Puts a puzzle in front of the third part. The handle action runs twice: first it brings the
 * panel in, and later, with GameManager's minigame flag set, it moves the panel away and brings
 * the part. In between, the panel's landing leads through ministart to minigamestart, which makes
 * the pieces draggable.
 */
#include "stations/s8.h"

#include "effects/pulse_effects.h"
#include "frame/game_manager.h"
#include "frame/numbered.h"
#include "platform/engine.h"

using pw::Ease;
using pw::TweenKind;

namespace {
constexpr int kPieces = 8;
}  // namespace

void s8::afterSetUp() {
  // Both values outlive the station object; a flag left set would make the first press skip the
  // puzzle.
  GameManager::Instance().minigame = false;
  minicounter = kPieces;
}

void s8::handle() {
  if (!GameManager::Instance().minigame) {
    tween(pw::moveTo("minigame", {-0.03230095f, -0.3876193f}, 1, 0.1f, Ease::easeOutBounce)
              .then(pw::call<&s8::ministart>()));
    spend("handlebtn");
    play("slidesound");
    return;
  }
  tween(pw::moveTo("minigame", {9.859003f, -0.416207f}, 1, 0.4f));
  play("greatjob");
  bringPart(1.2f);
}

void s8::ministart() {
  tween(pw::scaleTo("text", {0, 0}, 1, 1.5f, Ease::easeOutBounce)
            .then(pw::call<&s8::minigamestart>()));
}

void s8::minigamestart() {
  for (int i = 1; i <= kPieces; ++i) {
    pw::SceneObject& piece = need(numbered("d", i));
    makeDraggable(piece);
    piece.addBehaviour<ScaleBtnEffect>();
  }
}
