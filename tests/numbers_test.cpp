// The one strict number reader and the checked conversions.
#include "platform/base/numbers.h"

#include <gtest/gtest.h>

TEST(Numbers, OnlyPlainFiniteDecimalsAreRead) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  for (const Case c :
       {Case{"16", 16.0}, Case{"-1.5", -1.5}, Case{"+.25", 0.25}, Case{"2.", 2.0},
        Case{"1e3", 1000.0}, Case{"1E-2", 0.01}, Case{"0x10", {}}, Case{"", {}}, Case{"-", {}},
        Case{".", {}}, Case{"1e", {}}, Case{"1e400", {}}, Case{"nan", {}}, Case{"inf", {}},
        Case{" 1", {}}, Case{"1 ", {}}, Case{"1,5", {}}, Case{"--1", {}}})
    EXPECT_EQ(pw::parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, IntegersAreCheckedAgainstTheirRange) {
  EXPECT_EQ(pw::checkedInteger<int>(3.9), 3);
  EXPECT_EQ(pw::checkedInteger<int>(-3.9), -3);
  EXPECT_EQ(pw::checkedInteger<int>(2147483647.0), 2147483647);
  EXPECT_FALSE(pw::checkedInteger<int>(2147483648.0));
  EXPECT_FALSE(pw::checkedInteger<int>(1e300));
  EXPECT_FALSE(pw::checkedInteger<int>(std::nan("")));
  EXPECT_FALSE(pw::checkedInteger<std::uint64_t>(-1));
  EXPECT_FALSE(pw::checkedInteger<std::uint64_t>(18446744073709551616.0));
  EXPECT_FALSE(pw::checkedFloat(1e300));
  EXPECT_EQ(pw::checkedFloat(0.5), 0.5f);
}
