// Whole-number arithmetic: saturating sums and price rises that stay in the int range.
#include "platform/core/whole_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::kIntMax;
using platform::kIntMin;

// The sum and the difference of a row saturate independently. 0 - kIntMin would be 2147483648, one
// past kIntMax, so that row clamps its difference while its sum is exactly kIntMin.
TEST(WholeNumbers, SumsAndDifferencesSaturateAtTheIntLimits) {
  struct Case {
    int a, b, sum, difference;
  } const cases[] = {
      {2, 3, 5, -1},
      {kIntMax, 1, kIntMax, kIntMax - 1},
      {kIntMax - 3, 500, kIntMax, kIntMax - 503},
      {kIntMin, -1, kIntMin, kIntMin + 1},
      {0, kIntMin, kIntMin, kIntMax},
      {-10, kIntMax, kIntMax - 10, kIntMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(platform::SubSaturated(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(WholeNumbers, APriceRiseTruncatesLikeTheFloatProductAndStaysInRange) {
  // In range: exactly static_cast<int>(factor * float(value)).
  for (int v : {0, 1, 50, 75, 112, 100000, 16777216})
    for (float f : {0.0f, 0.5f, 1.2f, 1.4f, 1.5f, 99.0f})
      EXPECT_EQ(platform::ScaleTruncated(v, f), static_cast<int>(f * static_cast<float>(v))) << v << " x " << f;
  // As a float kIntMax rounds up to 2147483648, which a plain cast could not hold.
  EXPECT_EQ(platform::ScaleTruncated(kIntMax, 1.0f), kIntMax);
  EXPECT_EQ(platform::ScaleTruncated(kIntMax - 1, 100.0f), kIntMax);
  EXPECT_EQ(platform::ScaleTruncated(-5, 1e30f), kIntMin);
  EXPECT_EQ(platform::ScaleTruncated(10, std::numeric_limits<float>::infinity()), kIntMax);
  // NaN compares false with both limits, so range checks alone would not catch it.
  EXPECT_EQ(platform::ScaleTruncated(10, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(platform::TruncateToInt(-2.9), -2);
  EXPECT_EQ(platform::TruncateToInt(1e300), kIntMax);
}

}  // namespace
