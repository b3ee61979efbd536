// Checks that tweens cost no heap traffic once the pool is warm.
#include <gtest/gtest.h>

#include "platform/render/graphic.h"
#include "platform/routines/scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_manager.h"
#include "support/alloc_counter.h"

namespace platform {
namespace {

TEST(TweenAllocationTest, StartingRunningAndFinishingTweensNeverAllocates) {
  RoutineScheduler routines;
  Scene scene;
  TweenManager tweens;  // default capacity: the 1000 tweens below must reuse its slots
  // Work is dealt out by i % 8, so each object gets one kind of tween, and in a batch of 200 it
  // carries 25 of them at once.
  GameObject* objects[8];
  Graphic* graphics[8];
  for (int i = 0; i < 8; ++i) {
    objects[i] = scene.CreateObject("o");
    graphics[i] = &objects[i]->AddComponent<Graphic>();
  }
  float value = 0;
  int completed = 0;
  auto startBatch = [&](int count) {
    for (int i = 0; i < count; ++i) {
      Transform& t = objects[i % 8]->transform();
      Tween tw;
      switch (i % 8) {
        case 0:
          tw = tweens.Move(t, {1, 2, 3}, 0.5f);
          break;
        case 1:
          tw = tweens.LocalMoveY(t, 2, 0.3f).SetLoops(2, LoopType::Yoyo);
          break;
        case 2:
          tw = tweens.Jump(t, {0, 0, 4}, 1, 2, 0.4f).SetDelay(0.1f);
          break;
        case 3:
          tw = tweens.Rotate(t, {0, 90, 0}, 0.2f).SetEase(Ease::OutBack);
          break;
        case 4:
          tw = tweens.Scale(t, 2.0f, 0.3f);
          break;
        case 5:
          tw = tweens.PunchScale(t, {1, 1, 1}, 0.5f);
          break;
        case 6:
          tw = tweens.Fade(*graphics[i % 8], 0, 0.25f);
          break;
        case 7:
          tw = tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 5, 0.35f);
          break;
      }
      // The captures are two references and an int, and the callback must be stored without a heap
      // allocation for the count to stay at zero.
      tw.OnComplete([&completed, i, &value] {
        ++completed;
        value += static_cast<float>(i & 1);
      });
    }
  };
  auto runUntilIdle = [&] {
    // The longest tween here lasts 0.6 s (two loops of 0.3 s), so the cap of 600 frames, or 10 s,
    // only keeps a tween that never ends from hanging the test.
    for (int frame = 0; frame < 600 && tweens.ActiveCount() > 0; ++frame) tweens.Update(1.0f / 60.0f);
  };

  startBatch(200);  // warm up
  runUntilIdle();
  ASSERT_EQ(tweens.ActiveCount(), 0);
  // Callbacks from the warm-up do not count towards the 1000 expected below.
  completed = 0;

  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    for (int wave = 0; wave < 5; ++wave) {
      startBatch(200);
      runUntilIdle();
    }
    // Kills and rewinds go through the same pool.
    startBatch(16);
    tweens.Rewind(objects[0]->transform());
    // With 16 tweens started, objects[1] holds numbers 1 and 9. Completing them runs their
    // callbacks inside the counted block too.
    tweens.Kill(objects[1]->transform(), true);
    tweens.KillAll();
    allocations = counter.count();
  }

  EXPECT_EQ(allocations, 0);
  // Five waves of 200 give 1000. The completing kill may add more, so this is a lower bound.
  EXPECT_GE(completed, 1000);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace platform
