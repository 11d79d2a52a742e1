#include <gtest/gtest.h>

#include "platform/ease.h"

TEST(Ease, EndpointsOfInterpolatingCurves) {
  for (int i = 0; i < pw::kEaseCount - 1; ++i) {
    auto e = static_cast<pw::Ease>(i);
    EXPECT_NEAR(pw::applyEase(e, 0), 0, 1e-4) << pw::easeName(e);
    EXPECT_NEAR(pw::applyEase(e, 1), 1, 1e-4) << pw::easeName(e);
  }
}
