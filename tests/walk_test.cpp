// The whole game in one session: from a fresh install through every station to the finale
// and back to the menu.
#include <gtest/gtest.h>

#include "station_script.h"

namespace {
const std::vector<std::string> kStations{"scene2.txt", "scene3.txt", "scene4.txt", "scene5.txt",
                                         "scene6.txt", "scene7.txt", "scene8.txt", "scene9.txt"};
const std::vector<std::string> kBicycle{"scene10.txt", "scene11.txt", "scene12.txt", "scene13.txt"};

std::vector<std::string> walk(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
}  // namespace

TEST(Walk, FromAFreshInstallThroughEveryStationAndHome) {
  pwtest::playScripts(walk({{"walk_menu.txt"}, kStations, kBicycle, {"walk_home.txt"}}), "Scene1");
}

// Retry starts at the first station without the old bicycle, and the next round meets
// exactly one.
TEST(Walk, RetryGoesRoundAgainWithOneBicycle) {
  pwtest::playScripts(walk({{"walk_menu.txt"},
                            kStations,
                            kBicycle,
                            {"walk_retry.txt"},
                            kStations,
                            {"walk_one_bicycle.txt", "scene10.txt"}}),
                      "Scene1");
}

// The customisation scenes need the bicycle of the tyre scene, so they are played in turn.
TEST(CustomScenes, TyresPaintStickerAndTheFinale) {
  pwtest::playScripts(kBicycle, "Scene10");
}
