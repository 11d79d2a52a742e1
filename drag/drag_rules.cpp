#include "drag/drag_rules.h"

#include "drag/container_rules.h"
#include "drag/item_rules.h"
#include "frame/scene_list.h"

const DragRules* rulesForScene(int position) {
  namespace at = pedalworks::scene_index;
  switch (position) {
    case at::kScene2:
      return &containerRules();
    case at::kScene5:
      return &itemRules();
    default:
      return nullptr;
  }
}
