// Checks that tweens cost no heap traffic once the pool is warm. Counting works by replacing the
// global allocation functions for this test program; outside a counting window they behave as
// the standard ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/render/graphic.h"
#include "platform/routines/scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tweens/tween_manager.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (g_counting) ++g_allocations;
  auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace platform {
namespace {

TEST(TweenAllocationTest, StartingRunningAndFinishingTweensNeverAllocates) {
  RoutineScheduler routines;
  Scene scene;
  TweenManager tweens;  // default capacity: the 1000 tweens below must reuse its slots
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
        case 0: tw = tweens.Move(t, {1, 2, 3}, 0.5f); break;
        case 1: tw = tweens.LocalMoveY(t, 2, 0.3f).SetLoops(2, LoopType::Yoyo); break;
        case 2: tw = tweens.Jump(t, {0, 0, 4}, 1, 2, 0.4f).SetDelay(0.1f); break;
        case 3: tw = tweens.Rotate(t, {0, 90, 0}, 0.2f).SetEase(Ease::OutBack); break;
        case 4: tw = tweens.Scale(t, 2.0f, 0.3f); break;
        case 5: tw = tweens.PunchScale(t, {1, 1, 1}, 0.5f); break;
        case 6: tw = tweens.Fade(*graphics[i % 8], 0, 0.25f); break;
        case 7:
          tw = tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 5, 0.35f);
          break;
      }
      tw.OnComplete([&completed, i, &value] {
        ++completed;
        value += static_cast<float>(i & 1);
      });
    }
  };
  auto runUntilIdle = [&] {
    for (int frame = 0; frame < 600 && tweens.ActiveCount() > 0; ++frame) tweens.Update(1.0f / 60.0f);
  };

  startBatch(200);  // warm up
  runUntilIdle();
  ASSERT_EQ(tweens.ActiveCount(), 0);
  completed = 0;

  g_allocations = 0;
  g_counting = true;
  for (int wave = 0; wave < 5; ++wave) {
    startBatch(200);
    runUntilIdle();
  }
  // Kills and rewinds go through the same pool.
  startBatch(16);
  tweens.Rewind(objects[0]->transform());
  tweens.Kill(objects[1]->transform(), true);
  tweens.KillAll();
  g_counting = false;

  EXPECT_EQ(g_allocations, 0);
  EXPECT_GE(completed, 1000);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace platform
