#include "frame/exit_dialog.h"

#include <array>

#include "frame/game_manager.h"
#include "platform/engine.h"

namespace {
pw::TweenRequest slideTo(pw::ObjectId dialog, float x) {
  return pw::TweenRequest::move(dialog).to({x, 0, 0}).time(0.3f).ease(pw::Ease::easeOutQuad);
}
}  // namespace

void ExitDialog::update() {
  coverWhileShown();
  // Held, not just pressed: the same request every frame is dropped while it runs.
  if (!engine().input().backHeld) return;
  engine().tweens().start(slideTo(objectId(), 0));
  GameManager::Instance().b_ExitDialogEnable = true;
}

// Parked beside the picture, the blocker keeps the narrow width that leaves the picture
// clear; once the dialog is on its way in it covers every shape of picture, so nothing
// behind the question takes a press, not even at the picture's edges.
void ExitDialog::coverWhileShown() {
  constexpr float kCoverWidth = 24;  // wider than any picture, wherever the dialog is
  constexpr float kParkedX = 5;      // farther out, the dialog is leaving or parked
  pw::SceneObject* blocker = find("exitBlocker");
  pw::SceneObject* dialog = self();
  if (!blocker || !blocker->collider || !dialog) return;
  if (parkedWidth_ < 0) parkedWidth_ = blocker->collider->size.x;
  blocker->collider->size.x = dialog->worldPosition().x < kParkedX ? kCoverWidth : parkedWidth_;
}

void ExitDialog::BtnYes() {
  // A kiosk is left only by the parent's key chord: yes sends the question away.
  if (engine().device().kiosk)
    BtnNo();
  else
    engine().device().quit();
}

void ExitDialog::BtnNo() {
  GameManager::Instance().b_ExitDialogEnable = false;
  engine().tweens().start(slideTo(objectId(), 10));
}
