#include "platform/base/thread_c_locale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/base/worker_pool.h"

namespace {

// Turns the process's numbers to a locale with a decimal comma; null where the machine has
// none.
const char* commaLocale() {
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"})
    if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') return name;
  return nullptr;
}

// The process's locale turned to one with a decimal comma (where the machine has one) does
// not reach a thread that keeps the C locale, and the thread follows it again afterwards.
TEST(ThreadCLocale, KeepsThePointWhileTheProcessHasACommaLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!commaLocale()) {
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

// A picture's worker writes its sizes with a point while the process has a comma locale for a
// moment (as while the video opens).
TEST(ThreadCLocale, WorkersWriteNumbersWithAPoint) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  pw::WorkerPool pool{1};
  if (!commaLocale()) {
    std::setlocale(LC_ALL, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma here";
  }
  char written[16] = {};
  std::atomic<bool> done = false;
  pool.post({[&] {
              std::snprintf(written, sizeof written, "%.9g", 0.5);
              done = true;
              pool.settle();
            }},
            true);
  while (!done) std::this_thread::yield();
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_STREQ(written, "0.5");
}

}  // namespace
