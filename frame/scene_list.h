#pragma once
// The scene list. The drag controller tells stations apart by position, so six places are
// fixed: Scene2 at 1, Scene5 at 4, Scene6 at 5, Scene7 at 10, Scene8 at 11, Scene9 at 12.
#include <string>
#include <vector>

namespace pedalworks {

inline std::vector<std::string> sceneList() {
  return {"Scene1",  "Scene2",  "Scene3",  "Scene4", "Scene5", "Scene6", "Scene10",
          "Scene11", "Scene12", "Scene13", "Scene7", "Scene8", "Scene9", "loading"};
}

namespace scene_index {
constexpr int kScene2 = 1, kScene5 = 4, kScene6 = 5, kScene7 = 10, kScene8 = 11, kScene9 = 12;
}

}  // namespace pedalworks
