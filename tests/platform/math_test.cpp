// Tests of the math helpers: quaternion rotation towards a target.
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using platform::Quaternion;
using platform::Vector3;

// What RotateTowards has always meant: the angle, then a slerp by the part of it allowed.
Quaternion RotateTowardsByAngleAndSlerp(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Quaternion::Angle(from, to);
  if (angle <= 0.0f) return to;
  return Quaternion::Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Crop blocks turn into a backpack with RotateTowards, and when they land decides when a worker
// sells: the shortcut must give the very bits of the angle-and-slerp it stands for.
TEST(Quaternion, RotateTowardsIsBitForBitTheAngleAndTheSlerp) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), deg(-180.0f, 180.0f), step(0.0f, 400.0f);
  std::vector<std::pair<Quaternion, Quaternion>> pairs;
  for (int i = 0; i < 20000; ++i) {
    const Quaternion a = Quaternion::Euler(deg(rng), deg(rng), deg(rng));
    const Quaternion far = Quaternion::Euler(deg(rng), deg(rng), deg(rng));
    // A little off (the straight-line branch), a hair off (no turn at all), the far side of the
    // sphere (a negative dot), and anywhere.
    const Quaternion near = (a * Quaternion::AngleAxis(unit(rng) * 3.0f, {unit(rng), unit(rng), 1})).Normalized();
    const Quaternion hair = (a * Quaternion::AngleAxis(unit(rng) * 0.05f, {1, unit(rng), unit(rng)})).Normalized();
    pairs.push_back({a, far});
    pairs.push_back({a, near});
    pairs.push_back({a, hair});
    pairs.push_back({a, Negated(near)});
    pairs.push_back({a, Negated(far)});
    pairs.push_back({a, a});
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  pairs.push_back({Quaternion::Identity(), {nan, 0, 0, 1}});
  pairs.push_back({{0, 0, 0, 0}, Quaternion::Identity()});
  pairs.push_back({Quaternion::Identity(), {0, 0, 1, 0}});  // a right angle's dot is zero
  pairs.push_back({Quaternion::Identity(), {0, 0, -1, -0.0f}});
  int mismatches = 0, turned = 0;
  for (const auto& [from, to] : pairs) {
    for (float maxDegrees : {step(rng), 6.0f, 0.0f, 1000.0f}) {
      const Quaternion want = RotateTowardsByAngleAndSlerp(from, to, maxDegrees);
      const Quaternion got = Quaternion::RotateTowards(from, to, maxDegrees);
      if (!SameBits(want, got)) {
        if (++mismatches <= 5)
          ADD_FAILURE() << "from (" << from.x << ", " << from.y << ", " << from.z << ", " << from.w << ") to (" << to.x
                        << ", " << to.y << ", " << to.z << ", " << to.w << ") by " << maxDegrees;
      }
      if (!SameBits(got, to)) ++turned;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The cases reached the turning branches, not only the early answer.
  EXPECT_GT(turned, static_cast<int>(pairs.size()));
}

}  // namespace
