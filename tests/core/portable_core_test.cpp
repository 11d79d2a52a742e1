// What differs between the desktop's toolchain and the browser's (wasm32, libc++ 13): the
// object handles' hash on a 32-bit size_t, the members' keys without source_location,
// decimals without from_chars for double, and sequences without symmetric transfer.
#include <gtest/gtest.h>

#include <unordered_set>

#include "../recorder.h"
#include "platform/base/numbers.h"
#include "platform/scene/object_id.h"
#include "platform/scene/task.h"

namespace {

// Members of one signature are told apart by their keys.
static_assert(pw::nameOf<&pwtest::Recorder::down>() == "down");
static_assert(pw::nameOf<&pwtest::Recorder::up>() == "up");

TEST(PortableCore, HandlesThatDifferInIndexOrGenerationHashApart) {
  std::unordered_set<std::size_t> seen;
  for (std::uint32_t index : {0u, 1u, 2u, 1000u, 0xffffffffu})
    for (std::uint32_t generation : {1u, 2u, 3u, 0x80000000u})
      EXPECT_TRUE(seen.insert(std::hash<pw::ObjectId>{}({index, generation})).second)
          << index << " " << generation;
  if constexpr (sizeof(std::size_t) >= 8) {  // the desktop's values stay as they were
    EXPECT_EQ(std::hash<pw::ObjectId>{}({3, 5}), (std::size_t(3) << 32) ^ 5);
  }
}

TEST(PortableCore, DecimalsReadAsFromCharsReadsThem) {
  struct Case {
    const char* text;
    std::size_t used;  // characters read; 0 when nothing is
    double value;
  };
  for (const Case c :
       {Case{"16", 2, 16}, Case{"-1.5", 4, -1.5}, Case{".25", 3, 0.25}, Case{"2.", 2, 2},
        Case{"1e3", 3, 1000}, Case{"1E-2x", 4, 0.01}, Case{"1e", 1, 1}, Case{"0.1", 3, 0.1},
        Case{"+1", 0, 0}, Case{"-", 0, 0}, Case{" 1", 0, 0}, Case{"", 0, 0}}) {
    const std::string_view s = c.text;
    double v = 0;
    const auto [end, ec] = pw::decimalFromChars(s.data(), s.data() + s.size(), v);
    if (c.used == 0) {
      EXPECT_NE(ec, std::errc()) << '"' << s << '"';
      continue;
    }
    EXPECT_EQ(ec, std::errc()) << '"' << s << '"';
    EXPECT_EQ(std::size_t(end - s.data()), c.used) << '"' << s << '"';
    EXPECT_EQ(v, c.value) << '"' << s << '"';
  }
  double v = 0;
  const std::string_view huge = "1e400";
  EXPECT_NE(pw::decimalFromChars(huge.data(), huge.data() + huge.size(), v).ec, std::errc());
}

// Each awaited sequence here ends at once: handed over by plain calls, the chain of them
// would grow the stack by a frame each time until it overflows.
pw::Task endsAtOnce(int& n) {
  ++n;
  co_return;
}
pw::Task awaitsMany(int& n, int& after, const pw::Clock& clock) {
  for (int i = 0; i < 200000; ++i) co_await endsAtOnce(n);
  co_await pw::waitFrame(clock);
  ++after;
}

TEST(PortableCore, ASequenceAwaitsManyOthersInOneFrameAndWaitsAfter) {
  pw::Clock clock;
  int n = 0, after = 0;
  pw::Task t = awaitsMany(n, after, clock);
  t.resume();
  EXPECT_EQ(n, 200000);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(t.due(clock));
  ++clock.frame;
  ASSERT_TRUE(t.due(clock));
  t.resume();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(t.done());
}

}  // namespace
