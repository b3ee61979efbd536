// A worker's walking step skips placing and turning a worker that stands where it stood: two
// workers side by side, one stepped by WorkerMovement and one by the plain step (running on, a
// step towards the target, facing the way walked, arrival), must stay bit for bit alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/harvest_fixture.h"
#include "platform/render/animator.h"
#include "platform/time/time.h"

using harvest_test::HarvestFarm;
using platform::Vector3;

namespace {

// The step as written before it learnt to skip anything.
void PlainStep(WorkerComponent& w, Vector3 target) {
  w.animations.EnableRunning();
  platform::Transform& t = w.transform();
  const Vector3 p0 = t.position();
  const Vector3 p1 = Vector3::MoveTowards(p0, target, w.movement.moveSpeed * platform::Time::deltaTime());
  t.SetPosition(p1);
  t.SetForward((target - p0) + w.movement.vec);
  if (Vector3::Distance(p1, target) < 0.6f) w.TargetPositionReached();
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(WorkerMovementTest, TheStepThatSkipsStandingStillLeavesWhatThePlainStepLeaves) {
  HarvestFarm farm({.fields = {{.beds = 2}}});
  const Vector3 home{-5, 0, -5};
  WorkerComponent* fast = farm.Hire(home);
  WorkerComponent* plain = farm.Hire(home);
  farm.Frames(1);
  // Their own steps stop: the test steps them (their animators and everything else run on).
  fast->SetEnabled(false);
  plain->SetEnabled(false);
  const int running = platform::Animator::StringToHash("Running");
  std::uint64_t seed = 5;
  auto next = [&seed](int n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
  };
  Vector3 target = home;
  int skippable = 0;  // steps at home, in place and at rest, which the fast step skips
  for (int frame = 0; frame < 6000; ++frame) {
    switch (next(40)) {
      case 0:  // somewhere near home (within a unit: arriving there is being home)
        target = home + Vector3{static_cast<float>(next(9) - 4) * 0.2f, 0, static_cast<float>(next(9) - 4) * 0.2f};
        break;
      case 1:
        target = home;
        break;
      case 2:  // something else moves both of them
        for (WorkerComponent* w : {fast, plain})
          w->transform().SetPosition(w->transform().position() + Vector3{0.05f, 0, 0});
        break;
      case 3:  // and turns them
        for (WorkerComponent* w : {fast, plain}) w->transform().SetRotation(platform::Quaternion::Euler(0, 30, 0));
        break;
      case 4:  // called away from home and back
        fast->atSpawn = plain->atSpawn = false;
        break;
      default:
        break;
    }
    skippable += fast->atSpawn && fast->animations.RunningAtRest() && SameBits(fast->transform().position(), target);
    fast->movement.Move(*fast, target);
    PlainStep(*plain, target);
    farm.Frames(1);
    const platform::Animator::Clip a = fast->animations.animator->ClipOf(running);
    const platform::Animator::Clip b = plain->animations.animator->ClipOf(running);
    ASSERT_TRUE(SameBits(fast->transform().position(), plain->transform().position())) << "frame " << frame;
    ASSERT_TRUE(SameBits(fast->transform().rotation(), plain->transform().rotation())) << "frame " << frame;
    ASSERT_EQ(a.on, b.on) << "frame " << frame;
    ASSERT_TRUE(SameBits(a.time, b.time) && SameBits(a.weight, b.weight)) << "frame " << frame;
    ASSERT_EQ(fast->atSpawn, plain->atSpawn) << "frame " << frame;
  }
  EXPECT_GT(skippable, 1000) << "most steps were of a worker standing at home";
}

}  // namespace
