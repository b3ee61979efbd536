// Steady-state frames of the harvest allocate nothing: workers walk, swing, collect, carry and
// sell while beds regrow. Only the moments that create or destroy scene objects (crop blocks at a
// collection and at a sale, plants at growth and after a harvest) and the saves that go with a
// collection or a finished growth may touch the heap.
#include <gtest/gtest.h>

#include "game/harvest_fixture.h"
#include "support/alloc_counter.h"
#include "support/scene_churn.h"

using harvest_test::HarvestFarm;
using harvest_test::HarvestSignals;
using harvest_test::kFrame;
using platform::Vector3;

namespace {

TEST(WorkerSteadyFrameTest, WalkingHarvestingAndFlyingBlocksAllocateNothing) {
  HarvestFarm farm({.fields = {{.beds = 4, .growthTime = 1, .hits = 4}}});
  HarvestSignals signals;
  for (auto* bed : farm.level.beds) farm.Grow(bed);
  std::vector<WorkerComponent*> workers = {farm.Hire({3, 0, -6}, 1, 140), farm.Hire({15, 0, -6}, 2, 100)};
  farm.Frames(1);

  int growths = 0;
  platform::Signals::Get<CultureGrowthSignal>().Subscribe([&](GardenBedComponent*) { ++growths; }, &growths);
  struct Activity {
    int frames = 0, walking = 0, swinging = 0, flying = 0, selling = 0;
  };
  // One frame; the harness re-waters every dry bed, as the cloud would.
  auto frame = [&](Activity& a, long& quietAllocations) {
    for (auto* bed : farm.level.beds)
      if (!bed->GardenBedData->IsGrowth && !bed->GardenBedData->Watered && bed->cultureObjects.empty())
        bed->CompleteWatering();
    const test_support::SceneChurn churn(farm.scene());
    const int collected = signals.collected, grown = growths;
    bool growthDone[4];
    for (std::size_t i = 0; i < 4; ++i) growthDone[i] = farm.level.beds[i]->GardenBedData->IsGrowth;
    long n = 0;
    {
      test_support::AllocationCounter counter;
      farm.Frames(1);
      n = counter.count();
    }
    bool moment = churn.Changed() || signals.collected != collected || growths != grown;
    for (std::size_t i = 0; i < 4; ++i) moment |= growthDone[i] != farm.level.beds[i]->GardenBedData->IsGrowth;
    if (moment) return;
    quietAllocations += n;
    ++a.frames;
    for (auto* w : workers) {
      a.walking += harvest_test::Running(w) ? 1 : 0;
      a.swinging += w->harvesting ? 1 : 0;
      a.selling += w->workerBackpack->selling ? 1 : 0;
    }
    for (PlantBlock* b : farm.Blocks()) a.flying += b->moving ? 1 : 0;
  };

  Activity warm, measured;
  long warmAllocations = 0, allocations = 0;
  for (int i = 0; i < 60 * 30; ++i) frame(warm, warmAllocations);
  const int collectedBefore = signals.collected;
  const std::size_t salesBefore = signals.money.size();
  for (int i = 0; i < 60 * 30; ++i) frame(measured, allocations);
  platform::Signals::Get<CultureGrowthSignal>().UnsubscribeOwner(&growths);

  EXPECT_EQ(allocations, 0) << "heap allocations in " << measured.frames << " steady frames";
  // The frames did the work, and nearly all of them were steady ones.
  EXPECT_GT(measured.frames, 60 * 30 * 9 / 10);
  EXPECT_GT(measured.walking, 60);
  EXPECT_GT(measured.swinging, 60);
  EXPECT_GT(measured.flying, 30);
  EXPECT_GT(measured.selling, 10);
  EXPECT_GT(signals.collected - collectedBefore, 4);
  EXPECT_GT(signals.money.size() - salesBefore, 2u);
}

}  // namespace
