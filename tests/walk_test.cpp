// The whole game in one session: from a fresh install through every station to the finale
// and back to the menu.
#include <gtest/gtest.h>

#include "station_script.h"

TEST(Walk, FromAFreshInstallThroughEveryStationAndHome) {
  pwtest::playScripts(pwtest::wholeGameScripts(), "Scene1");
}

// Retry starts at the first station without the old bicycle, and the next round meets
// exactly one.
TEST(Walk, RetryGoesRoundAgainWithOneBicycle) {
  pwtest::playScripts(pwtest::joinLists({{"walk_menu.txt"},
                                         pwtest::kStationScripts,
                                         pwtest::kBicycleScripts,
                                         {"walk_retry.txt"},
                                         pwtest::kStationScripts,
                                         {"walk_one_bicycle.txt", "scene10.txt"}}),
                      "Scene1");
}

// The customisation scenes need the bicycle of the tyre scene, so they are played in turn.
TEST(CustomScenes, TyresPaintStickerAndTheFinale) {
  pwtest::playScripts(pwtest::kBicycleScripts, "Scene10");
}
