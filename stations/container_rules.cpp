#include "stations/container_rules.h"

#include "drag/dg.h"
#include "platform/scene/scene_object.h"
#include "stations/s2.h"

// Each chain of && stops at the first object that is missing, and so ends the handler.
namespace {

class ContainerRules final : public DragRules {
 public:
  void press(dg& d) const override {
    if (!d.ownIs("container")) return;
    d.orderOwn(58);
    d.order("metal", 59) && d.tint("Arrow", 0);
  }

  void drag(dg& d) const override {
    if (!d.ownIs("container") || !overCooker(d.own()->worldPosition())) return;
    if (!d.tint("Arrow", 0)) return;
    d.orderOwn(16);
    if (!(d.order("metal", 17) && d.order("containerfront", 60) && d.order("cookerfront", 65)))
      return;
    pw::SceneObject* container = d.own();
    d.lock();
    container->localPosition = {-2.267231f, 0.7757784f, 0};
    if (pw::SceneObject* scene = d.named("Scene2"))
      if (s2* station = scene->behaviour<s2>()) station->moveitem();
  }

  void dropPlaces(const dg& d, std::vector<pw::DropPlace>& out) const override {
    if (d.ownIs("container")) out.push_back({"cooker", {1.08f, 0.435f}});  // the mouth's middle
  }

  // The container goes back to its place behind the cooker's front, whatever order it had.
  void release(dg& d) const override {
    if (!d.ownIs("container")) return;
    d.orderOwn(16);
    if (d.order("metal", 17) && d.order("containerfront", 60)) d.own()->localPosition = d.myPos;
  }

 private:
  // The cooker's mouth; its border does not count.
  static bool overCooker(const pw::Vec3& p) {
    return p.x > -1.35f && p.x < 3.51f && p.y > -1.72f && p.y < 2.59f;
  }
};

}  // namespace

const DragRules& containerRules() {
  static const ContainerRules kRules;
  return kRules;
}
