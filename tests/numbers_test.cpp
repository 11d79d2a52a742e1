// The one strict number reader and the checked conversions.
#include "platform/base/numbers.h"

#include <gtest/gtest.h>

TEST(Numbers, OnlyPlainFiniteDecimalsAreRead) {
  struct Case {
    const char* text;
    // Empty means that the text must be refused.
    std::optional<double> value;
  };
  // Overflow and underflow part ways: 1e400 is refused, while 1e-400, too small for a double, is
  // read as zero. The last case passes for either zero, as -0.0 == 0.0.
  for (const Case c :
       {Case{"16", 16.0},    Case{"-1.5", -1.5}, Case{"+.25", 0.25},  Case{"2.", 2.0},
        Case{"1e3", 1000.0}, Case{"1E-2", 0.01}, Case{"0x10", {}},    Case{"", {}},
        Case{"-", {}},       Case{".", {}},      Case{"1e", {}},      Case{"1e400", {}},
        Case{"nan", {}},     Case{"inf", {}},    Case{" 1", {}},      Case{"1 ", {}},
        Case{"1,5", {}},     Case{"--1", {}},    Case{"1e-400", 0.0}, Case{"-0.0001e-400", -0.0}})
    EXPECT_EQ(pw::parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, IntegersAreCheckedAgainstTheirRange) {
  // The fraction is dropped toward zero, not rounded down: -3.9 gives -3, not -4.
  EXPECT_EQ(pw::checkedInteger<int>(3.9), 3);
  EXPECT_EQ(pw::checkedInteger<int>(-3.9), -3);
  EXPECT_EQ(pw::checkedInteger<int>(2147483647.0), 2147483647);
  EXPECT_FALSE(pw::checkedInteger<int>(2147483648.0));
  EXPECT_FALSE(pw::checkedInteger<int>(1e300));
  EXPECT_FALSE(pw::checkedInteger<int>(std::nan("")));
  EXPECT_FALSE(pw::checkedInteger<std::uint64_t>(-1));
  // This is 2^64, one past the top. The top itself, 2^64 - 1, has no exact double and rounds up to
  // this value, so a limit compared as a double must shut out equality.
  EXPECT_FALSE(pw::checkedInteger<std::uint64_t>(18446744073709551616.0));
  EXPECT_FALSE(pw::checkedFloat(1e300));
  EXPECT_EQ(pw::checkedFloat(0.5), 0.5f);
}

TEST(Numbers, WholeNumbersAreReadFromTheirDigits) {
  constexpr std::int64_t kTop = std::int64_t{1} << 53;
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  // The digits decide, not a double made from them: 9007199254740993 would round to 2^53 and
  // 1.0000000000000001 to 1, and both would pass. An exponent moves the point, so 700e-2 is 7,
  // while 75e-2 is 0.75 and refused.
  for (const Case c : {Case{"7", 7},
                       Case{"-7", {}},
                       Case{"+7", 7},
                       Case{"7.000", 7},
                       Case{"7e3", 7000},
                       Case{"7.5e1", 75},
                       Case{"700e-2", 7},
                       Case{"-0", 0},
                       Case{"0.0e99999999", 0},
                       Case{"9007199254740992", kTop},
                       Case{"9.007199254740992e15", kTop},
                       Case{"2.7", {}},
                       Case{"7.5", {}},
                       Case{"75e-2", {}},
                       Case{"1.0000000000000001", {}},
                       Case{"9007199254740993", {}},
                       Case{"9007199254740992.5", {}},
                       Case{"9007199254740991.5", {}},
                       Case{"-1", {}},
                       Case{"1e19", {}},
                       Case{"99999999999999999999999", {}},
                       Case{"0x10", {}},
                       Case{"nan", {}},
                       Case{"", {}}})
    EXPECT_EQ(pw::parseWholeNumber(c.text, 0, kTop), c.value) << '"' << c.text << '"';
  // The magnitude of the lowest value, 2^63, is one more than the maximum, so it cannot be read as
  // a positive int64 and then negated.
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(pw::parseWholeNumber("-9223372036854775808", lowest, 0), lowest);
  EXPECT_FALSE(pw::parseWholeNumber("-9223372036854775809", lowest, 0));
  EXPECT_FALSE(
      pw::parseWholeNumber("9223372036854775808", 0, std::numeric_limits<std::int64_t>::max()));
  // Unlike checkedInteger, which drops a fraction, this refuses one.
  EXPECT_EQ(pw::wholeInteger<int>(2.0), 2);
  EXPECT_FALSE(pw::wholeInteger<int>(2.7));
}
