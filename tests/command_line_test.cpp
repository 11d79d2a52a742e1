// The executable's own answers: help and version on standard output with exit code 0; an
// unknown option named, with the usage, on standard error only, and exit code 64.
#include <gtest/gtest.h>

#include "binary_run.h"

namespace {

using pwtest::runBinary;

TEST(CommandLine, HelpAndVersionGoToStandardOutputOnly) {
  struct Case {
    const char* args;
    const char* firstLine;
  };
  for (const Case c :
       {Case{"--help", "usage: pedalworks [options]"}, Case{"-h", "usage: pedalworks [options]"},
        Case{"--version", "pedalworks " PW_VERSION}, Case{"-V", "pedalworks " PW_VERSION},
        // Asked for first, they win over the run the other options describe.
        Case{"--version --headless --seconds 60", "pedalworks " PW_VERSION}}) {
    SCOPED_TRACE(c.args);
    const auto out = runBinary(c.args, false);
    EXPECT_EQ(out.exitCode, 0);
    ASSERT_FALSE(out.lines.empty());
    EXPECT_EQ(out.lines[0], c.firstLine);
    EXPECT_TRUE(runBinary(c.args, true).lines.empty()) << "nothing on standard error";
  }
  const auto help = runBinary("--help", false).lines;
  for (const char* option :
       {"--mute", "--no-music", "--window-size WxH", "--kiosk", "--fullscreen"})
    EXPECT_TRUE(std::any_of(help.begin(), help.end(), [&](const std::string& l) {
      return l.find(option) != l.npos;
    })) << option;
}

TEST(CommandLine, AnUnknownOptionIsNamedWithTheUsageOnStandardErrorOnly) {
  const auto err = runBinary("--headless --seconds 0 --warp", true);
  EXPECT_EQ(err.exitCode, 64);
  ASSERT_GE(err.lines.size(), 2u);
  EXPECT_EQ(err.lines[0], "pedalworks: unknown option --warp");
  EXPECT_EQ(err.lines[1], "usage: pedalworks [options]");
  EXPECT_TRUE(runBinary("--headless --seconds 0 --warp", false).lines.empty());
}

}  // namespace
