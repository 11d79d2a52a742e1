#include "frame/register_frame.h"

#include "frame/exit_dialog.h"
#include "frame/loading_scene.h"
#include "frame/s1.h"
#include "frame/touch_button.h"

void registerFrame(pw::BehaviourRegistry& r) {
  r.add<ExitDialog>();
  r.add<LoadingScene>();
  r.add<TouchButton>();
  r.add<s1>();
}
