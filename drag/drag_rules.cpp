/*
 * Maps a scene's place in the scene list to the rule set its drag controllers use.
 */
#include "drag/drag_rules.h"

#include <array>
#include <utility>

#include "drag/assembly_rules.h"
#include "drag/container_rules.h"
#include "drag/item_rules.h"
#include "frame/scene_list.h"

namespace {

namespace at = pedalworks::scene_index;

// Which stations have rules of their own, by their place in the scene list.
const std::array<std::pair<int, const DragRules*>, 6>& ruleTable() {
  // Built on the first call, so the rule sets are fetched only when a station first asks.
  static const std::array<std::pair<int, const DragRules*>, 6> kTable{{
      {at::kScene2, &containerRules()},
      {at::kScene5, &itemRules()},
      {at::kScene6, &scene6Rules()},
      {at::kScene7, &scene7Rules()},
      {at::kScene8, &scene8Rules()},
      {at::kScene9, &scene9Rules()},
  }};
  return kTable;
}

}  // namespace

const DragRules* rulesForScene(int position) {
  for (const auto& [at, rules] : ruleTable())
    if (at == position) return rules;
  // Null is a normal answer: dg checks for it and then only follows the pointer.
  return nullptr;
}
