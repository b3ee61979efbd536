// A busy steady-state frame of the economy allocates nothing: money blocks stack at the barn and
// their pieces fly to the cloud, credits are counted up, the upgrade buttons are judged every
// frame, the workers' ring fills and opens the panel, and hired workers walk.
#include <gtest/gtest.h>

#include "game/economy_fixture.h"
#include "support/alloc_counter.h"

using economy_testing::EconomyScene;

namespace {

TEST(EconomySteadyFrameTest, CollectingMoneyAndHoldingZonesAllocatesNothing) {
  EconomyScene scene({.cloud = {1000000, 1, 10, 1.2f}, .saved = [](Velbrook::PlayerData& p) {
                        p.InitWorkerUpgrades = true;
                        p.countUpgradeData = std::make_shared<UpgradeData>(UpgradeData{80, 2, 10, 1.5f});
                        p.efficentUpgradeData = std::make_shared<UpgradeData>(UpgradeData{70, 1, 10, 1.5f});
                        p.stackUpgradeData = std::make_shared<UpgradeData>(UpgradeData{90, 1, 10, 1.5f});
                        p.Money = 500;
                      }});
  int credited = 0, pending = 0;
  platform::Signals::Get<GetMoneySignal>().Subscribe(
      [&](int v) {
        ++credited;
        pending += v;
      },
      &scene);
  scene.Start();
  int opened = 0;

  // One cycle of 240 frames: at the barn, then in the workers zone (the panel opens), then in the
  // flask upgrade zone (the cloud upgrade is too dear to fill the ring); a block is sold every
  // 10 frames at the barn and every 30 frames elsewhere.
  int frame = 0;
  auto busyFrame = [&] {
    const int t = frame % 240;
    if (t == 0) scene.Cloud()->transform().SetPosition(EconomyScene::kBarn);
    if (t == 90) scene.Cloud()->transform().SetPosition(EconomyScene::kWorkersZone);
    if (t == 180) {
      opened += scene.panel->activeSelf() ? 1 : 0;
      scene.Game().inputSystem->DisableWorkersUpgradePanel();
      scene.Cloud()->transform().SetPosition(EconomyScene::kFlaskZone);
    }
    if (t % (t < 90 ? 10 : 30) == 5) platform::Signals::Get<SpawnMoneySignal>().Dispatch(7 + t % 3);
    // Pay the credits back, so the balance (and the saved record's size) stays put.
    if (pending > 0 && t % 10 == 0) {
      platform::Signals::Get<SpendMoneySignal>().Dispatch(pending);
      pending = 0;
    }
    scene.Frames(1);
    ++frame;
  };
  // Warm up pools and buffers: first a burst of blocks collected at once, more pieces in flight
  // together than the cycle ever has (their routine frames are pooled), then three cycles.
  scene.CloudAt(EconomyScene::kBarn);
  for (int i = 0; i < 18; ++i) platform::Signals::Get<SpawnMoneySignal>().Dispatch(1);
  scene.Seconds(1);
  for (int i = 0; i < 720; ++i) busyFrame();

  const int creditedBefore = credited, openedBefore = opened, savesBefore = scene.base.saves;
  long allocations = 0;
  {
    test_support::AllocationCounter counter;
    for (int i = 0; i < 720; ++i) busyFrame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "heap allocations in 720 steady-state frames";

  // The frames really did the work.
  EXPECT_GE(credited - creditedBefore, 40);
  EXPECT_EQ(opened - openedBefore, 3) << "the panel opened once per cycle";
  EXPECT_GT(scene.base.saves - savesBefore, 10);
  EXPECT_EQ(scene.Workers().size(), 2u);
  EXPECT_EQ(scene.barn->moneyBlocksPool->pooledObjects.size(), 20u);
  EXPECT_EQ(scene.Player().Money + pending, 500);
  platform::Signals::Get<GetMoneySignal>().UnsubscribeOwner(&scene);
}

}  // namespace
