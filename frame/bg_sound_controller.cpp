#include "frame/bg_sound_controller.h"

#include "platform/scene/scene_object.h"

void BgSoundController::onCreate() {
  if (instance_ && instance_ != this) {
    self()->destroy();
    return;
  }
  instance_ = this;
  self()->keepAcrossLoads();
}

void BgSoundController::onDestroy() {
  // Whoever destroys the kept music object, the next menu must be able to keep a new one.
  if (instance_ == this) instance_ = nullptr;
}
