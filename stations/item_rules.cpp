#include "stations/item_rules.h"

#include <string>

#include "drag/dg.h"
#include "platform/engine.h"
#include "stations/s5.h"

// Each chain of && stops at the first object that is missing, and so ends the handler.
namespace {

class ItemRules final : public DragRules {
 public:
  void press(dg& d) const override {
    if (!d.ownIs("item")) return;
    d.orderOwn(50);
    if (!d.tint("Arrow", 0)) return;
    if (pw::SceneObject* item = d.named("item")) d.game().tweens().pauseAll(item->id());
  }

  // Every part drops on the same target; the placed-part sprites only count them.
  void drag(dg& d) const override {
    if (!d.ownIs("item")) return;
    pw::SceneObject* item = d.named("item");
    pw::SceneObject* target = d.named("itemhint2");
    if (!item || !target || !inDropWindow(item->worldPosition(), target->worldPosition())) return;
    d.tint("item", 0);
    item->localScale = {1, 1, 0};
    const int placed = ++s5::counter;
    d.game().writeLog("counter" + std::to_string(placed));
    if (placed >= 1 && placed <= 3 && !d.tint("itemhint" + std::to_string(placed), 1)) return;
    d.lock();
    if (pw::SceneObject* scene = d.named("Scene5"))
      if (s5* station = scene->behaviour<s5>()) station->reset();
  }

  void dropPlaces(const dg& d, std::vector<pw::DropPlace>& out) const override {
    if (d.ownIs("item")) addPlace(d, "itemhint2", out);
  }

  void release(dg& d) const override {
    if (!d.ownIs("item")) return;
    d.restore();
    if (pw::SceneObject* item = d.named("item")) d.game().tweens().resumeAll(item->id());
  }
};

}  // namespace

const DragRules& itemRules() {
  static const ItemRules kRules;
  return kRules;
}
