#pragma once
// The scene list: a scene's index, which the control protocol reports, is its place here.
#include <string>
#include <vector>

namespace pedalworks {

inline std::vector<std::string> sceneList() {
  return {"Scene1",  "Scene2",  "Scene3",  "Scene4", "Scene5", "Scene6", "Scene10",
          "Scene11", "Scene12", "Scene13", "Scene7", "Scene8", "Scene9", "loading"};
}

}  // namespace pedalworks
