// The whole game in one session: from a fresh install through every station to the finale
// and back to the menu.
#include <gtest/gtest.h>

#include "station_script.h"

TEST(Walk, FromAFreshInstallThroughEveryStationAndHome) {
  pwtest::playScripts({"walk_menu.txt", "scene2.txt", "scene3.txt", "scene4.txt", "scene5.txt",
                       "scene6.txt", "scene7.txt", "scene8.txt", "scene9.txt", "walk_end.txt"},
                      "Scene1");
}
