// Every scene played from its start to "next" by keys alone, as a child who cannot drag
// plays it: the focus steps onto each button and part, Return taps or picks up, and the
// focus on a drop place puts the part down there.
#include <gtest/gtest.h>

#include "station_script.h"

namespace {

class KeysAlone : public ::testing::TestWithParam<int> {};

TEST_P(KeysAlone, PlayTheStationToTheNextScene) {
  const int n = GetParam();
  pwtest::playScript("keys_scene" + std::to_string(n) + ".txt", "Scene" + std::to_string(n));
}
INSTANTIATE_TEST_SUITE_P(Stations, KeysAlone, ::testing::Range(2, 11));

TEST(KeysAloneMenu, AcceptThePrivacyTextAndPlay) {
  pwtest::playScript("keys_scene1.txt", "");
}

TEST(KeysAloneBicycle, ChooseEverythingAndGoHomeFromTheFinale) {
  pwtest::playScripts(
      {"keys_scene10.txt", "keys_scene11.txt", "keys_scene12.txt", "keys_scene13.txt"}, "Scene10");
}

TEST(OneSwitch, ScanningReachesPlayAndTheFirstStationsFirstStep) {
  pwtest::playScript("scan_one_switch.txt", "");
}

}  // namespace
