/*
 * Adds the behaviour types of the shared frame to the registry passed in; a new frame behaviour
 * needs both its include and its own line here.
 */
#include "frame/register_frame.h"

#include "frame/bg_sound_controller.h"
#include "frame/concent_and_policy.h"
#include "frame/exit_dialog.h"
#include "frame/grown_up_gate.h"
#include "frame/loading_scene.h"
#include "frame/logo.h"
#include "frame/modal_panel.h"
#include "frame/parents_panel.h"
#include "frame/s1.h"
#include "frame/touch_button.h"

void registerFrame(pw::BehaviourRegistry& r) {
  r.add<ExitDialog>();
  r.add<LoadingScene>();
  r.add<TouchButton>();
  r.add<s1>();
  r.add<Logo>();
  r.add<ConcentAndPolicy>();
  r.add<BgSoundController>();
  r.add<ModalPanel>();
  r.add<GrownUpGate>();
  r.add<ParentsPanel>();
}
