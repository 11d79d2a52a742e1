/*
 * Dims the touch buttons drawn beneath the panel and gives them their own alpha back when it goes.
 * update() notes a button's alpha in dimmed_ before lowering it; onDisable() restores from these
 * notes and empties them for the next showing.
 */
#include "frame/modal_panel.h"

#include <algorithm>

#include "frame/touch_button.h"
#include "platform/engine.h"

// Every frame, so that buttons which come in while the panel is up are dimmed as well.
void ModalPanel::update() {
  const pw::SceneObject* panel = self();
  if (!panel || !panel->sprite) return;
  for (pw::ObjectId id : engine().world().order()) {
    pw::SceneObject* o = engine().get(id);
    // A button already at 0.5 or fainter is left alone, and one already noted is skipped, so its
    // first alpha is the one kept.
    if (!o || !o->sprite || !o->behaviour<TouchButton>() ||
        o->sprite->sortingOrder >= panel->sprite->sortingOrder || o->sprite->tint.a <= kDimmed ||
        std::any_of(dimmed_.begin(), dimmed_.end(),
                    [&](const Dimmed& d) { return d.button == id; }))
      continue;
    dimmed_.push_back({id, o->sprite->tint.a});
    o->sprite->tint.a = kDimmed;
  }
}

void ModalPanel::onDisable() {
  // Restored only if the alpha is still exactly the dimmed one: a value set by something else
  // meanwhile stands.
  for (const Dimmed& d : dimmed_)
    if (pw::SceneObject* o = engine().get(d.button); o && o->sprite && o->sprite->tint.a == kDimmed)
      o->sprite->tint.a = d.alpha;
  dimmed_.clear();
}
