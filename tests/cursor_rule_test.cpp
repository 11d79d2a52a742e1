// The window's cursor: hidden while a touch screen is used and after a few seconds without
// mouse movement, shown again by any mouse movement.
#include "platform/input/cursor_rule.h"

#include <gtest/gtest.h>

namespace {

using pw::CursorRule;

TEST(CursorRule, TouchAndStillnessHideItAndMouseMovementShowsIt) {
  CursorRule c;
  EXPECT_TRUE(c.visible(0));
  EXPECT_TRUE(c.visible(CursorRule::kIdleSeconds - 0.01));
  EXPECT_FALSE(c.visible(CursorRule::kIdleSeconds)) << "a still mouse";
  c.mouseMoved(10);
  EXPECT_TRUE(c.visible(10));
  c.touched();
  EXPECT_FALSE(c.visible(10)) << "a finger on the screen, the mouse just moved";
  EXPECT_FALSE(c.visible(100));
  c.mouseMoved(100);
  EXPECT_TRUE(c.visible(101));
  EXPECT_FALSE(c.visible(100 + CursorRule::kIdleSeconds));
}

}  // namespace
