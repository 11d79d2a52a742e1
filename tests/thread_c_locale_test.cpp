#include "platform/services/thread_c_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The process's locale turned to one with a decimal comma (where the machine has one) does
// not reach a thread that keeps the C locale, and the thread follows it again afterwards.
TEST(ThreadCLocale, KeepsThePointWhileTheProcessHasACommaLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  if (!comma || *std::localeconv()->decimal_point != ',') {
    std::setlocale(LC_ALL, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma here";
  }
  {
    pw::ThreadCLocale c;
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_DOUBLE_EQ(std::strtod("0.5", nullptr), 0.5);
  }
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
