// The settings store: values across a restart, an atomic replace, a damaged file.
#include "platform/services/prefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"

namespace {

// What a folder holds besides the lock that every change is made under.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != "settings.lock") out.push_back(e.path().filename());
  // A directory is listed in no set order, so the names are sorted to compare reliably.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Prefs, KeysSurviveARestartAndUnwrittenKeysReadZero) {
  auto dir = pwtest::freshDir("pw-prefs");
  {
    pw::Prefs p(dir);
    EXPECT_EQ(p.getInt("FirstTimeGamePlay"), 0);
    p.setInt("FirstTimeGamePlay", 1);
    p.setInt("ConsentSet", 0);
  }
  pw::Prefs again(dir);
  EXPECT_EQ(again.getInt("FirstTimeGamePlay"), 1);
  EXPECT_EQ(again.getInt("ConsentSet"), 0);
  // The fallback serves keys never written; ConsentSet, stored as 0, is a value of its own.
  EXPECT_EQ(again.getInt("Other", 5), 5);
  EXPECT_EQ(filesIn(dir), (std::vector<std::filesystem::path>{"settings"})) << "no temporary left";
  std::filesystem::remove_all(dir);
}

TEST(Prefs, ADamagedFileIsMovedAsideAndReadAsFresh) {
  // In turn: no header, a missing end line, a value that is not a number, and an empty file. The
  // second holds a readable 1 but must still read as 0, since without its end line it may have
  // been cut short.
  for (const std::string damage :
       {"garbage\x01\x02", "pedalworks-settings 1\nFirstTimeGamePlay 1\n",
        "pedalworks-settings 1\nFirstTimeGamePlay one\nend\n", ""}) {
    auto dir = pwtest::freshDir("pw-prefs");
    std::ofstream(dir / "settings") << damage;
    // The capture surrounds the constructor because the damage is reported there, before any key
    // is read.
    testing::internal::CaptureStderr();
    pw::Prefs p(dir);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.getInt("FirstTimeGamePlay"), 0) << damage;
    EXPECT_NE(err.find("damaged"), std::string::npos) << "reported once: " << damage;
    auto files = filesIn(dir);
    // Just the moved file: no new settings file appears until something is set.
    ASSERT_EQ(files.size(), 1u);
    // Finding the prefix at position 0 means that the name starts with it; the rest may vary.
    EXPECT_EQ(files[0].string().rfind("settings.corrupt-", 0), 0u) << "kept, not overwritten";
    p.setInt("FirstTimeGamePlay", 1);
    // Read through a second store while the first is still open, so the value must reach the disk
    // at once.
    EXPECT_EQ(pw::Prefs(dir).getInt("FirstTimeGamePlay"), 1);
    std::filesystem::remove_all(dir);
  }
}

TEST(Prefs, TheDataDirectoryFollowsTheEnvironment) {
  setenv("PEDALWORKS_DATA_DIR", "/tmp/pw-here", 1);
  EXPECT_EQ(pw::Prefs::defaultDirectory(), "/tmp/pw-here");
  // Each variable is cleared before the next is tried, so that it cannot answer in its place. The
  // first is used as it stands, while the others get a subfolder added.
  unsetenv("PEDALWORKS_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(pw::Prefs::defaultDirectory(), "/tmp/xdg/pedalworks");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(pw::Prefs::defaultDirectory(), "/home/kid/.local/share/pedalworks");
}

}  // namespace
