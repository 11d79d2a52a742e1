/*
 * Carries a scene change across the loading screen. leaveFor() leaves the target in the static
 * SceneName, which outlives the scene that set it; start() then counts this screen, chooses what
 * to show and starts fill(), which runs the bar and opens the target. The parity of addcount links
 * the two: an even count makes fill() ask for the interstitial at half way.
 */
#include "loading_scene.h"

#include <array>

#include "frame/game_manager.h"
#include "platform/engine.h"

void LoadingScene::leaveFor(pw::Engine& engine, const std::string& scene) {
  SceneName = scene;
  engine.loadScene("loading");
}

void LoadingScene::start() {
  engine().writeLog("loading");
  engine().announceComingScene(SceneName.empty() ? "Scene1" : SceneName);
  pw::SceneObject* plain = engine().get(Loading);
  pw::SceneObject* ad = engine().get(LoadingAd);
  if (plain) plain->setActive(false);
  if (ad) ad->setActive(false);
  GameManager& gm = GameManager::Instance();
  // Raised before fill() starts, since the branch below and fill() must see the same parity.
  gm.addcount += 1;
  engine().ads().showBanner();
  if (gm.addcount & 1) {
    if (ad) ad->setActive(false);
    if (plain) plain->setActive(true);
  } else if (engine().device().online) {
    if (ad) ad->setActive(true);
    if (plain) plain->setActive(false);
  }
  startSequence(fill());
}

pw::Task LoadingScene::fill() {
  // Looked up afresh at each use, because the bar may have gone during a wait; the loops then end.
  auto bar = [&]() -> pw::FillImage* {
    pw::SceneObject* o = engine().get(BarFilling);
    return o && o->fill ? &*o->fill : nullptr;
  };
  // A missing bar opens the target at once: the loading screen never holds the child.
  while (bar() && bar()->amount < 0.5f) {
    // At 0.02 s a frame each pass adds 0.008, so half is reached after 63 passes.
    bar()->setAmount(bar()->amount + 0.4f * static_cast<float>(engine().clock().frameTime));
    co_await wait(0.01);
  }
  if ((GameManager::Instance().addcount & 1) == 0) {
    engine().writeLog("Ads Play");
    engine().ads().showInterstitial();
    engine().writeLog("interstial adds");
  }
  while (bar() && bar()->amount < 1.0f) {
    bar()->setAmount(bar()->amount + 0.4f * static_cast<float>(engine().clock().frameTime));
    co_await wait(0.01);
  }
  // Nothing asked for a scene (a start straight into the loading screen): the menu.
  engine().loadScene(SceneName.empty() ? "Scene1" : SceneName);
}
