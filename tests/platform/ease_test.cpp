// Tests of the ease curves: ends, known values, mirrored and joined halves, overshoots.
#include "platform/tweens/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/math.h"

namespace platform {
namespace {

// Checks the ease curves by their ends, by computed values, by the symmetry between the In, Out
// and InOut forms, and by name. This list drives the tests that must cover every curve, the one on
// ends and jumps and the one on parsing, so a curve left out of it is skipped by both. The
// remaining tests carry their own tables or sample single curves. All of them call Evaluate with a
// curve and a time, and failures name the curve through EaseName.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,    Ease::OutSine,  Ease::InOutSine,   Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InBack,    Ease::OutBack,  Ease::InOutBack,   Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::OutBounce, Ease::InBounce, Ease::InOutBounce, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,    Ease::OutCirc,  Ease::InOutCirc,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EaseName(e)));
    // The ends are compared exactly, not within a tolerance: a curve that comes out at 0.9999999
    // for t = 1 fails. Times outside 0 to 1 must give the end values as well.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    // Continuous, also where the piecewise curves change branch: no step of 1/10000 moves a curve
    // by more than its steepest stretch does (Circ's vertical ends, about 0.014).
    float prev = Evaluate(e, 0.0f);
    for (int i = 1; i <= 10000; ++i) {
      float v = Evaluate(e, i / 10000.0f);
      // The steepest step allowed for is the last one of InCirc, sqrt(1 - 0.9999 * 0.9999), about
      // 0.0141. The limit of 0.02 leaves some room above that, so only jumps larger than the limit
      // are caught.
      ASSERT_LT(std::fabs(v - prev), 0.02f) << "at t=" << i / 10000.0f;
      prev = v;
    }
  }
}

TEST(EaseTest, KnownValues) {
  // The overshoot constant of the Back curves, repeated here so that the expected values are
  // worked out apart from the code under test.
  const float c1 = 1.70158f;
  // Many expected values follow from one another. OutBounce at 0.5 is 7.5625 * (0.5 - 1.5 /
  // 2.75)^2 + 0.75 = 0.765625, InBounce there is 1 less that, 0.234375, and InOutBounce at 0.25 is
  // half of InBounce at 0.5, 0.1171875.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4.0f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::cos(kPi / 4.0f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InBack, 0.5f, (c1 + 1.0f) * 0.125f - c1 * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f - ((c1 + 1.0f) * 0.125f - c1 * 0.25f)},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      {Ease::OutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, OutIsInMirroredAndInOutJoinsHalves) {
  // Out(t) = 1 - In(1 - t) for every family; InOut(t) = In(2t) / 2 on its first half for the
  // families whose InOut is built from the same curve (Back and Elastic use their own constants).
  struct Family {
    Ease in, out, inOut;
    // False turns off only the check of the first half against In; the mirror checks run for every
    // family.
    bool inOutFromIn;
  } families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(EaseName(f.in)));
    // Stops short of 0 and 1, whose exact values the first test covers.
    for (int i = 1; i < 20; ++i) {
      float t = i / 20.0f;
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << t;
      // InOut is symmetric about its middle point, so at t = 0.5 this demands the value 0.5.
      EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 1e-5f) << t;
      if (f.inOutFromIn && t < 0.5f) {
        // For example InOutQuad at 0.25 is InQuad at 0.5 halved, 0.25 / 2 = 0.125.
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2.0f * t) / 2.0f, 1e-5f) << t;
      }
    }
  }
}

TEST(EaseTest, BackAndElasticOvershoot) {
  float minIn = 1, maxOut = 0;
  for (int i = 1; i < 100; ++i) {
    minIn = std::min(minIn, Evaluate(Ease::InBack, i / 100.0f));
    maxOut = std::max(maxOut, Evaluate(Ease::OutBack, i / 100.0f));
  }
  // InBack is lowest near t = 0.42, where it is about -0.1; OutBack mirrors this with a peak of
  // 1.1.
  EXPECT_NEAR(minIn, -0.1f, 0.005f);  // the classic 10% pull-back
  EXPECT_NEAR(maxOut, 1.1f, 0.005f);
  // The curve is 2^(-10t) * sin((10t - 0.75) * 2 pi / 3) + 1, which gives 0.5 * 0.5 + 1 = 1.25
  // here.
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.2f);
}

TEST(EaseTest, ParsesEveryNameAndRejectsOthers) {
  for (Ease e : kAll) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(e), parsed)) << EaseName(e);
    EXPECT_EQ(parsed, e);
  }
  Ease e = Ease::OutBounce;
  EXPECT_TRUE(ParseEase("OutQuad", e));
  EXPECT_EQ(e, Ease::OutQuad);
  // Names must match whole and in exact case: a trailing space or a family name without its
  // direction is refused.
  for (const char* bad : {"", "outquad", "OutQuad ", "Quad", "InOutQuint"}) {
    Ease kept = Ease::InCirc;
    EXPECT_FALSE(ParseEase(bad, kept)) << bad;
    // A failed parse must leave the caller's value as it was.
    EXPECT_EQ(kept, Ease::InCirc);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace platform
