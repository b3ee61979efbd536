// The frame pacer against a fake clock: displays of any rate give 60 game frames a second of wall
// time, or as many as a slow display allows, and never more.
#include "platform/loop/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/random/random.h"

using platform::FramePacer;

namespace {

struct PacedRun {
  std::vector<int> perDisplayFrame;  // game frames run at each display frame
  std::vector<int> perSecond;        // game frames run in each second of wall time
  int total = 0;
};

// Drives a pacer with display frames `interval` seconds apart (each moved by up to `jitter`
// seconds either way) for `seconds` of wall time.
PacedRun Display(double interval, double seconds, double jitter = 0) {
  platform::Random::Seed(5);
  FramePacer pacer;
  PacedRun run;
  run.perSecond.assign(static_cast<std::size_t>(std::ceil(seconds)), 0);
  for (int k = 0;; ++k) {
    double now = 1000.0 + k * interval;
    if (jitter > 0 && k > 0) now += platform::Random::Range(-static_cast<float>(jitter), static_cast<float>(jitter));
    if (now - 1000.0 >= seconds) break;
    const int n = pacer.FramesDue(now);
    run.perDisplayFrame.push_back(n);
    run.perSecond[static_cast<std::size_t>(now - 1000.0)] += n;
    run.total += n;
  }
  return run;
}

TEST(FramePacerTest, EveryDisplayRateGivesSixtyGameFramesASecondAndNeverMore) {
  struct Case {
    double hz, jitter;
  } cases[] = {{30, 0}, {50, 0}, {60, 0}, {60, 0.0015}, {75, 0}, {90, 0}, {120, 0}, {120, 0.001}, {144, 0}, {240, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << c.jitter * 1000 << " ms");
    const PacedRun run = Display(1.0 / c.hz, 10, c.jitter);
    EXPECT_NEAR(run.total, 600, 1) << "60 game frames for each second of wall time";
    for (std::size_t s = 0; s < run.perSecond.size(); ++s) EXPECT_LE(run.perSecond[s], 61) << "second " << s;
    // Each display frame runs the frames its time allows: none on a fast display's in-between
    // frames, two at 30 Hz.
    for (int n : run.perDisplayFrame) EXPECT_LE(n, static_cast<int>(std::ceil(60 / c.hz)) + 1);
  }
}

TEST(FramePacerTest, ASixtyHertzDisplayWhoseFramesJitterRunsOneGameFrameAtEach) {
  const PacedRun run = Display(1.0 / 60, 10, 0.002);
  int other = 0;
  for (int n : run.perDisplayFrame) other += n != 1 ? 1 : 0;
  EXPECT_EQ(other, 0) << "no display frame without a game frame, none with two: no stutter";
}

TEST(FramePacerTest, FastDisplaysSpreadTheGameFramesEvenly) {
  const PacedRun at120 = Display(1.0 / 120, 2);
  for (std::size_t i = 1; i < at120.perDisplayFrame.size(); ++i)
    EXPECT_EQ(at120.perDisplayFrame[i] + at120.perDisplayFrame[i - 1], 1) << "every other display frame, at " << i;
  const PacedRun at90 = Display(1.0 / 90, 2);
  for (std::size_t i = 2; i < at90.perDisplayFrame.size(); ++i) {
    const int three = at90.perDisplayFrame[i] + at90.perDisplayFrame[i - 1] + at90.perDisplayFrame[i - 2];
    EXPECT_EQ(three, 2) << "two in every three display frames, at " << i;
  }
}

TEST(FramePacerTest, ASlowDisplayRunsAsManyAsItMayAndAStallIsNotRacedThrough) {
  const PacedRun tenth = Display(1.0 / 10, 5);  // a machine that draws ten frames a second
  for (std::size_t i = 1; i < tenth.perDisplayFrame.size(); ++i)
    EXPECT_EQ(tenth.perDisplayFrame[i], 6) << "still sixty game frames a second, six at each";
  const PacedRun slow = Display(1.0 / 5, 5);  // one that draws five
  for (std::size_t i = 1; i < slow.perDisplayFrame.size(); ++i)
    EXPECT_EQ(slow.perDisplayFrame[i], FramePacer::kMaxFramesPerDisplayFrame);

  FramePacer pacer;
  EXPECT_EQ(pacer.FramesDue(0), 1) << "the first display frame runs one";
  EXPECT_EQ(pacer.FramesDue(1.0 / 60), 1);
  EXPECT_EQ(pacer.FramesDue(30.0), FramePacer::kMaxFramesPerDisplayFrame) << "half a minute in the background";
  EXPECT_EQ(pacer.FramesDue(30.0 + 1.0 / 60), 1) << "then on as before, not 1,800 frames to catch up";
  EXPECT_EQ(pacer.FramesDue(29.0), 0) << "a clock that steps back runs nothing";
  EXPECT_EQ(pacer.FramesDue(29.0), 0);
}

TEST(FramePacerTest, TheWaitUntilTheNextFrameEndsWhenItIsDue) {
  FramePacer pacer;
  pacer.FramesDue(0);
  EXPECT_EQ(pacer.FramesDue(0.004), 0);
  const double wait = pacer.SecondsUntilNextFrame();
  EXPECT_GT(wait, 0);
  EXPECT_LT(wait, FramePacer::kFrameSeconds);
  EXPECT_EQ(pacer.FramesDue(0.004 + wait * 0.9), 0) << "not yet";
  EXPECT_EQ(pacer.FramesDue(0.004 + wait + 1e-9), 1) << "due once the wait is over";
}

}  // namespace
