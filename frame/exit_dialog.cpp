#include "frame/exit_dialog.h"

#include <array>

#include "frame/game_manager.h"
#include "platform/engine.h"

namespace {
pw::TweenRequest slideTo(pw::ObjectId dialog, float x) {
  return pw::TweenRequest::move(dialog).to({x, 0, 0}).time(0.3f).ease(pw::Ease::easeOutQuad);
}
}  // namespace

const pw::Callable* ExitDialog::findCall(std::string_view name) const {
  return pw::findOwnCall<ExitDialog>(name);
}

void ExitDialog::update() {
  // Held, not just pressed: the same request every frame is dropped while it runs.
  if (!engine().input().backHeld) return;
  engine().tweens().start(slideTo(objectId(), 0));
  GameManager::Instance().b_ExitDialogEnable = true;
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
