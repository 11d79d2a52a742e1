#pragma once
// The loading screen every scene change passes through: a bar fills in about 2.5 s, every
// second screen asks for an interstitial advertisement, then the target scene opens.
#include <string>

#include "platform/scene/behaviour.h"

class LoadingScene : public pw::Behaviour {
  PW_BEHAVIOUR(LoadingScene, pw::Behaviour)
 public:
  static inline std::string SceneName;  // the scene to open when the bar is full

  // Stores the target and goes to the loading screen; every leaving member uses it.
  static void leaveFor(pw::Engine& engine, const std::string& scene);

  void start() override;
  static constexpr auto fieldTable() {
    return std::array{pw::field<&LoadingScene::BarFilling>("BarFilling"),
                      pw::field<&LoadingScene::Loading>("Loading"),
                      pw::field<&LoadingScene::LoadingAd>("LoadingAd")};
  }

 private:
  pw::Task fill();
  pw::ObjectId BarFilling, Loading, LoadingAd;
};
