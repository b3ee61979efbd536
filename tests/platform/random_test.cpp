// Tests of the random generator: seeded and pinned sequences, ranges.
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

using platform::Quaternion;
using platform::RandomGenerator;
using platform::Vector3;

std::vector<uint32_t> Draw(RandomGenerator& g, int n) {
  std::vector<uint32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(g.NextUInt32());
  return v;
}

TEST(Random, SameSeedSameSequence) {
  RandomGenerator a(12345), b(12345), c(12346);
  EXPECT_EQ(Draw(a, 100), Draw(b, 100));
  RandomGenerator d(12345);
  EXPECT_NE(Draw(c, 100), Draw(d, 100));
  // Re-seeding restarts the sequence.
  a.Seed(12345);
  RandomGenerator e(12345);
  EXPECT_EQ(Draw(a, 10), Draw(e, 10));

  // The global generator follows the same rules.
  platform::Random::Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(platform::Random::Range(-180, 181));
  platform::Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(platform::Random::Range(-180, 181), first[i]);
}

TEST(Random, SequenceIsPinned) {
  // Replays (same seed, same run) must stay the same across builds, compilers and the web: a
  // change here breaks every recorded run.
  RandomGenerator g(42);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(g.Range(0, 1000));
  EXPECT_EQ(ints, (std::vector<int>{413, 969, 3, 539, 650, 594, 684, 522}));
  EXPECT_EQ(g.NextUInt32(), 3567603786u);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
  RandomGenerator g(1);
  const struct { int min, max; } ranges[] = {{0, 3}, {-180, 181}, {5, 6}, {-2, 0}};
  for (const auto& r : ranges) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      int v = g.Range(r.min, r.max);
      ASSERT_GE(v, r.min);
      ASSERT_LT(v, r.max);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(r.max - r.min)) << r.min << ".." << r.max;
  }
}

TEST(Random, DegenerateRangesReturnMin) {
  RandomGenerator g(2);
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5, 3), 5);
  EXPECT_EQ(g.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ExtremeIntRangeDoesNotOverflow) {
  RandomGenerator g(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int v = g.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangesStayInsideTheirBounds) {
  RandomGenerator g(4);
  const struct { float a, b; } ranges[] = {{0.8f, 1.15f}, {-0.6f, 0.6f}, {9.5f, 10.5f}, {1.0f, -1.0f}, {0.0f, 1e-7f}};
  for (const auto& r : ranges) {
    float lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = g.Range(r.a, r.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Spread over the whole range, not stuck in one corner of it.
    EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f);
    EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f);
  }
  for (int i = 0; i < 20000; ++i) {
    float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, RotationsAreUnitAndSpreadEvenly) {
  RandomGenerator g(5);
  Vector3 sum;
  double fourth[4] = {0, 0, 0, 0};
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    Quaternion q = g.RotationUniform();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    sum += q * Vector3::Forward();
    const float c[4] = {q.x, q.y, q.z, q.w};
    for (int k = 0; k < 4; ++k) fourth[k] += std::pow(c[k], 4) / n;
  }
  // A fixed direction is sent evenly over the sphere, and the quaternions are uniform on the
  // 3-sphere, where every component has E[c^4] = 1/8 (random Euler angles or normalized random
  // components miss this).
  EXPECT_LT((sum / static_cast<float>(n)).Length(), 0.03f);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(fourth[k], 0.125, 0.006) << "component " << k;
}

}  // namespace
