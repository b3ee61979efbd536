// A steady-state frame of the framework allocates nothing: the frame loop, phase calls, signals,
// routines and saves all run on storage reserved up front.
#include <gtest/gtest.h>

#include "framework/framework_fixture.h"
#include "framework/signals/signals.h"
#include "support/alloc_counter.h"

using namespace Velbrook;

namespace {

// A busy system: every frame it dispatches a signal, restarts a short routine and saves.
struct Busy : GameSystem {
  CLOUDACRE_SYSTEM(Busy)
  int frames = 0, heard = 0;
  void OnInit() override {
    platform::Signals::Get<UpdateTextSignal>().Subscribe([this] { ++heard; });
  }
  void OnUpdate() override {
    ++frames;
    platform::Signals::Get<UpdateTextSignal>().Dispatch();
    StopCoroutine(handle);
    handle = StartCoroutine(Blink());
    player->Money += 1;
    Bootstrap::SaveGame();
  }
  platform::Routine Blink() {
    co_await platform::NextFrame{};
    co_await platform::WaitSeconds{0.05f};
  }
  platform::RoutineHandle handle;
};

TEST(AllocationTest, SteadyStateFramesAllocateNothing) {
  testing_support::FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  auto& busy = s.System<Busy>(game);
  s.Start();
  for (int i = 0; i < 120; ++i) s.engine.Frame(1.0f / 60);  // warm up pools and buffers
  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    for (int i = 0; i < 600; ++i) s.engine.Frame(1.0f / 60);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "heap allocations in 600 steady-state frames";
  EXPECT_GE(busy.frames, 700);
  EXPECT_EQ(busy.heard, busy.frames);
}

}  // namespace
