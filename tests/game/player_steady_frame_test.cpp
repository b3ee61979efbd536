// A busy steady-state frame of the cloud and money allocates nothing: the cloud moves, fills at
// the flask while it rains on a bed, money is credited and counted, labels fade and coins fly.
#include <gtest/gtest.h>

#include "framework/signals/signals.h"
#include "game/player_fixture.h"
#include "garden/garden_bed_component.h"
#include "support/alloc_counter.h"

using player_testing::CloudScene;

namespace {

TEST(PlayerSteadyFrameTest, FillingRainingAndCountingFramesAllocateNothing) {
  CloudScene scene{{.capacity = 12}};
  scene.Start();
  auto* bedGo = scene.s.engine.scene.CreateObject("Bed", scene.s.root);
  auto& bed = bedGo->AddComponent<GardenBedComponent>();
  bed.GardenBedData->WaterToGrow = 3;
  bed.GardenBedData->TimeToWater = 2;

  scene.cloud->AddWaterAmount(0.5f);
  scene.EnterFlask();
  scene.cloud->SetCurrentGardenBed(&bed, bed.GardenBedData.get());
  scene.cloud->SetGardenBedsCount(2);
  scene.cloud->EnableRain();

  int frame = 0;
  auto busyFrame = [&] {
    // Drift back and forth inside the flask zone.
    scene.joystick->SetScriptedAxes((frame / 30) % 2 ? 0.2f : -0.2f, 0);
    // Earn and pay in turn, so the balance (and the saved record's size) stays put.
    if (frame % 10 == 0) platform::Signals::Get<GetMoneySignal>().Dispatch(7 + frame % 3);
    if (frame % 10 == 5) platform::Signals::Get<SpendMoneySignal>().Dispatch(7 + (frame - 5) % 3);
    if (frame % 3 == 0) platform::Signals::Get<CoinTransitionSignal>().Dispatch({5, 0, 5});
    scene.s.engine.Frame(player_testing::kFrame);
    ++frame;
  };
  for (int i = 0; i < 600; ++i) busyFrame();  // warm up pools and buffers

  const int savesBefore = scene.saves;
  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    for (int i = 0; i < 600; ++i) busyFrame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "heap allocations in 600 steady-state frames";

  // The frames really did the work.
  EXPECT_TRUE(scene.flaskSystem->gettingContent);
  EXPECT_TRUE(scene.cloud->raining);
  EXPECT_GT(scene.cloud->WaterAmount(), 0.0f);
  EXPECT_GT(scene.saves - savesBefore, 10);
  EXPECT_GT(scene.ActiveCoins(), 0);
  EXPECT_GT(scene.ActiveLabels(), 0);
  EXPECT_EQ(scene.Player().Money, 25) << "every credit was paid back";
}

}  // namespace
