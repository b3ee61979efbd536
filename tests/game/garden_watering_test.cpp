// Watering by the cloud and the growth of the crop.
#include <gtest/gtest.h>

#include <cmath>

#include "game/garden_fixture.h"
#include "platform/tweens/tween_manager.h"
#include "support/alloc_counter.h"

using garden_test::Device;
using garden_test::FieldSpec;
using garden_test::GardenLevel;
using garden_test::HColor;
using garden_test::SignalLog;

namespace {

// The tint of a fully watered bed. Green falls from 1 to 0.2 as water comes in, which gives the 1
// - 0.8 * progress used below: 0.6 at half way.
const platform::Color kWatered{0.5f, 0.2f, 0, 1};

// Skips the payment: the record and the material are set together, so the bed both counts as
// bought and looks it, while money and prices stay as they were.
void MakeBought(GardenLevel& level, GardenBedComponent* bed) {
  bed->GardenBedData->IsBought = true;
  bed->SetMaterial(true);
}

// Looks through all the slots, because a bed takes whichever one is free and its place there says
// nothing about its index.
bool InSlots(const GardenLevel& level, const GardenBedComponent* bed) {
  for (auto* slot : level.watering->currentGardenBeds)
    if (slot == bed) return true;
  return false;
}

// Rain starts when there is water on board and either the tutorial or its water step is done. The
// two middle rows each change one condition against a row that does the opposite.
TEST(GardenWateringTest, DuringTheTutorialOrWithAnEmptyCloudEnteringABedStartsNothing) {
  struct Case {
    const char* name;
    bool tutorialDone, waterStepDone;
    float water;
    bool starts;
  };
  const Case cases[] = {
      {"tutorial running, water step ahead", false, false, 50, false},
      {"tutorial running, water step done", false, true, 50, true},
      {"tutorial done, empty cloud", true, false, 0, false},
      {"tutorial done, water on board", true, false, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device device;
    GardenLevel level(device, {{.beds = 1}});
    level.Start();
    GardenBedComponent* bed = level.beds[0];
    MakeBought(level, bed);
    // Set after Start, which fills in completedTutorial from the device and would overwrite an
    // earlier value.
    level.game().completedTutorial = c.tutorialDone;
    level.game().completetedWaterGainStep = c.waterStepDone;
    level.cloud->SetWaterAmount(c.water);

    level.CloudOver(bed);
    // Ten frames give the water time to rise, so a zero afterwards means that nothing started.
    level.Frames(10);
    EXPECT_EQ(InSlots(level, bed), c.starts);
    EXPECT_EQ(level.cloud->raining, c.starts);
    EXPECT_EQ(bed->GardenBedData->WaterTime > 0, c.starts);
    EXPECT_EQ(bed->fillWaterBar->activeSelf(), c.starts);
  }
}

TEST(GardenWateringTest, AWateringTakesTimeToWaterSecondsThenTheCropGrowsAndTheBedIsHarvestable) {
  Device device;
  { GardenLevel(device, {{.beds = 2, .timeToWater = 1, .growthTime = 2, .waterToGrow = 10, .hits = 3}}).Start(); }
  // A second launch: the saved entries are copies, so following them is visible.
  GardenLevel level(device, {{.beds = 2, .timeToWater = 1, .growthTime = 2, .waterToGrow = 10, .hits = 3}});
  level.Start();
  GardenBedComponent* bed = level.beds[1];
  GardenBedData& r = *bed->GardenBedData;
  MakeBought(level, bed);
  bed->cultureHitsToCollect = 0;  // as after a harvest
  // Left over from a harvest on purpose: the end of growth has to clear it, and has to refill the
  // hits set to 0 above.
  r.Harvesting = true;
  SignalLog signals;
  int watered = 0;
  level.watering->onWatered.Subscribe([&] { ++watered; });

  level.CloudOver(bed);
  // Checked before further frames are run, so the signal, the rain and the bar belong to the
  // cloud's arrival itself.
  EXPECT_EQ(signals.tick, 1);
  EXPECT_TRUE(level.cloud->raining);
  EXPECT_EQ(level.cloud->gardenBed, bed);
  EXPECT_EQ(level.cloud->gardenBedsCount, 1);
  EXPECT_TRUE(bed->fillWaterBar->activeSelf());

  // Together with the 2 frames counted for CloudOver this makes 30, or half a second. The
  // tolerance of 0.05 is three frames.
  level.Frames(28);
  EXPECT_NEAR(r.WaterTime, 0.5f, 0.05f);
  EXPECT_EQ(level.saved(1).WaterTime, r.WaterTime);  // the saved entry follows every frame
  EXPECT_NEAR(bed->wateringFillImage->fillAmount(), r.WaterTime, 1e-5f);
  EXPECT_NEAR(HColor(bed).g, 1 - 0.8f * r.WaterTime, 1e-4f);
  // The bed takes 10 units over its 1 second, so half way 5 of the 100 are gone. The tolerance of
  // 0.6 covers about three frames of rain.
  EXPECT_NEAR(level.cloud->WaterAmount(), 100 - 10 * 0.5f, 0.6f);

  const int frames = 30 + level.FramesUntil([&] { return r.Watered; });
  EXPECT_NEAR(frames, 60, 2);
  EXPECT_EQ(watered, 1);
  EXPECT_EQ(signals.growth, 1);
  EXPECT_EQ(signals.stopTick, 1);
  EXPECT_TRUE(level.saved(1).Watered);
  // The time goes back to 0 once the bed is watered, so from here on Watered carries the state and
  // WaterTime no longer does.
  EXPECT_EQ(r.WaterTime, 0);
  EXPECT_FALSE(InSlots(level, bed));
  EXPECT_FALSE(bed->fillWaterBar->activeSelf());
  EXPECT_FALSE(level.cloud->raining);

  // Four small plants on the planting spots, growing.
  ASSERT_EQ(bed->cultureObjects.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    platform::GameObject* plant = bed->cultureObjects[i];
    EXPECT_EQ(plant->parent(), bed->gameObject());
    EXPECT_EQ(plant->transform().position(), bed->GardenBedMeshRenderers[i]->transform().position());
    // Well below the smallest final size of 0.8, so the plants are seen to start small and not to
    // appear full grown.
    EXPECT_LT(plant->transform().localScale().x, 0.2f);
  }
  // The tint starts fading from the watered colour at once.
  EXPECT_NEAR(HColor(bed).g, kWatered.g, 0.01f);
  EXPECT_NEAR(HColor(bed).b, kWatered.b, 0.01f);

  // The tint fades back over GrowthTime + 0.5 s; then the crop is grown.
  level.Frames(75);
  // The fade lasts 2 + 0.5 seconds, or 150 frames. After 75 green has covered half the way from
  // 0.2 to 1 and stands at 0.6.
  EXPECT_NEAR(HColor(bed).g, 0.2f + 0.8f * 0.5f, 0.02f);
  EXPECT_FALSE(r.IsGrowth);
  // Removed while the crop still grows, so finding the key again below shows that the end of
  // growth saves the game.
  device.prefs.DeleteKey("saveKey");
  const int growFrames = 75 + level.FramesUntil([&] { return r.IsGrowth; });
  EXPECT_NEAR(growFrames, 150, 2);
  EXPECT_NEAR(HColor(bed).g, 1, 1e-5f);
  EXPECT_NEAR(HColor(bed).b, 1, 1e-5f);
  EXPECT_TRUE(level.saved(1).IsGrowth);
  EXPECT_TRUE(device.prefs.HasKey("saveKey"));
  EXPECT_FALSE(r.Harvesting);
  EXPECT_EQ(bed->cultureHitsToCollect, 3);
  EXPECT_TRUE(bed->growPs->isPlaying());
  // A plant may take up to 2.5 seconds, as long as the fade itself. A few more frames let the
  // slowest reach its size.
  level.Frames(5);
  for (auto* plant : bed->cultureObjects) {
    const float s = plant->transform().localScale().x;
    EXPECT_GE(s, 0.8f);
    EXPECT_LE(s, 1.15f);
  }

  // A growing or grown bed is ignored by the cloud.
  signals.Clear();
  level.CloudOver(bed);
  EXPECT_EQ(signals.watering, 0);
}

TEST(GardenWateringTest, PlantingDrawsAngleDurationAndSizePerSpotInThatOrder) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .growthTime = 2}});
  level.Start();
  GardenBedComponent* bed = level.beds[0];

  // Both generators get the same seed, and this one just before Spawn. A draw in between, or a
  // changed order of draws inside Spawn, shifts all later values and breaks the comparison.
  platform::Random::Seed(1234);
  platform::RandomGenerator expected(1234);
  level.growth->Spawn(bed);
  EXPECT_EQ(level.growth->currentGardenBad, bed);
  // Planting goes through the spots in order, so the position left behind is that of the fourth.
  EXPECT_EQ(level.growth->spawnPosition, bed->GardenBedMeshRenderers[3]->transform().position());

  float sizes[4], longest = 0;
  for (int i = 0; i < 4; ++i) {
    const int angle = expected.Range(-180, 181);
    // With a growthTime of 2 the duration lies within half a second either side, so the four
    // plants finish at different moments.
    const float d = expected.Range(1.5f, 2.5f);
    sizes[i] = expected.Range(0.8f, 1.15f);
    longest = std::max(longest, d);
    const platform::Quaternion q = bed->cultureObjects[i]->transform().rotation();
    // Compares the angle between the rotations, not their components, since a quaternion and its
    // negative describe the same rotation.
    EXPECT_LT(platform::Quaternion::Angle(q, platform::Quaternion::Euler(0, static_cast<float>(angle), 0)), 0.01f);
  }
  level.Seconds(longest + 0.05f);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(bed->cultureObjects[i]->transform().localScale(), platform::Vector3::One() * sizes[i]) << i;
}

TEST(GardenWateringTest, TwoBedsUnderTheCloudAreWateredInParallelEachInItsOwnTime) {
  Device device;
  GardenLevel level(device, {{.beds = 2, .timeToWater = 1}});
  level.Start();
  GardenBedComponent* a = level.beds[0];
  GardenBedComponent* b = level.beds[1];
  MakeBought(level, a);
  MakeBought(level, b);
  // A field gives all its beds the same time, so the second bed's is changed on its own record.
  b->GardenBedData->TimeToWater = 2;
  // Widened so that a cloud placed midway between the beds touches both at once.
  level.cloud->gameObject()->GetComponent<platform::BoxCollider>()->size = {8, 1, 1};

  level.CloudAt((a->transform().position() + b->transform().position()) * 0.5f + platform::Vector3{0, 1, 0});
  EXPECT_EQ(level.cloud->gardenBedsCount, 2);
  const int first = 2 + level.FramesUntil([&] { return a->GardenBedData->Watered; });
  EXPECT_NEAR(first, 60, 3);
  // WaterTime counts seconds, not a share: when the first bed is done the second stands at 1 of
  // its 2.
  EXPECT_NEAR(b->GardenBedData->WaterTime, 1, 0.05f);
  EXPECT_TRUE(InSlots(level, b));
  const int second = first + level.FramesUntil([&] { return b->GardenBedData->Watered; });
  // 120 frames are the second bed's own 2 seconds. Watered one after the other, the two would need
  // 60 + 120 = 180.
  EXPECT_NEAR(second, 120, 3);
}

TEST(GardenWateringTest, TheCloudSpendsAtTheBedsRateForEveryBedUnderIt) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    Device device;
    GardenLevel level(device, {{.beds = 2, .timeToWater = 4, .waterToGrow = 8}});  // 2 units a second per bed
    level.Start();
    for (auto* bed : level.beds) MakeBought(level, bed);
    level.cloud->gameObject()->GetComponent<platform::BoxCollider>()->size = {count == 2 ? 8.0f : 1.0f, 1, 1};
    const platform::Vector3 a = level.beds[0]->transform().position(), b = level.beds[1]->transform().position();
    level.CloudAt((count == 2 ? (a + b) * 0.5f : a) + platform::Vector3{0, 1, 0});
    // Read once the cloud is in place, so frames spent getting there do not count. One second then
    // costs 2 units for one bed and 4 for two, and the 4 seconds needed keep both beds from
    // finishing early.
    const float before = level.cloud->WaterAmount();
    level.Frames(60);
    EXPECT_NEAR(before - level.cloud->WaterAmount(), 2.0f * count, 0.05f);
  }
}

TEST(GardenWateringTest, ABedLeftHalfWateredKeepsItsProgressAndNeedsOnlyTheOtherHalf) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .timeToWater = 1}});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  MakeBought(level, bed);
  SignalLog signals;
  level.CloudOver(bed);
  level.Frames(28);
  level.CloudAway();
  const float kept = bed->GardenBedData->WaterTime;
  EXPECT_NEAR(kept, 0.5f, 0.05f);
  EXPECT_EQ(signals.stopWatering, 1);
  EXPECT_FALSE(InSlots(level, bed));
  EXPECT_FALSE(bed->fillWaterBar->activeSelf());
  EXPECT_FALSE(level.cloud->raining);

  // A second without rain: the progress and the tint must neither drain nor go on.
  level.Frames(60);
  EXPECT_EQ(bed->GardenBedData->WaterTime, kept);
  EXPECT_NEAR(HColor(bed).g, 1 - 0.8f * kept, 1e-4f);

  level.CloudOver(bed);
  const int frames = 2 + level.FramesUntil([&] { return bed->GardenBedData->Watered; });
  // If 0.5 was kept, 30 frames remain. A watering that began again from zero would take about 60.
  EXPECT_NEAR(frames, (1 - kept) * 60, 3);
}

TEST(GardenWateringTest, RunningDryEndsTheWateringButKeepsTheSlotProgressAndSave) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .timeToWater = 1, .waterToGrow = 10}}, {.cloudWater = 3});  // dry in 0.3 s
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  MakeBought(level, bed);
  level.CloudOver(bed);
  // Deleted after the watering has begun and before the cloud is empty, so a key found later was
  // written in between, when the rain ended.
  device.prefs.DeleteKey("saveKey");
  // 3 units at 10 a second last 0.3 seconds, about 18 frames, so the cloud is empty well before
  // these are over.
  level.Frames(30);
  const float kept = bed->GardenBedData->WaterTime;
  EXPECT_NEAR(kept, 0.3f, 0.05f);
  EXPECT_EQ(level.cloud->WaterAmount(), 0);
  EXPECT_FALSE(level.cloud->raining);
  // The slot is freed when the cloud leaves, not when the water ends. A finished routine with its
  // slot still taken is therefore a valid state.
  EXPECT_TRUE(InSlots(level, bed));
  EXPECT_TRUE(bed->wateringRoutine.Done());
  EXPECT_TRUE(device.prefs.HasKey("saveKey"));
  EXPECT_NEAR(HColor(bed).g, 1 - 0.8f * kept, 1e-4f);

  // Water arriving while the cloud stays does not resume it; coming back does.
  level.cloud->SetWaterAmount(3);
  level.Frames(20);
  EXPECT_EQ(bed->GardenBedData->WaterTime, kept);
  level.CloudAway();
  EXPECT_FALSE(InSlots(level, bed));
  level.cloud->SetWaterAmount(100);
  level.CloudOver(bed);
  level.Frames(10);
  EXPECT_GT(bed->GardenBedData->WaterTime, kept);
}

TEST(GardenWateringTest, AnEleventhBedIsNeitherWateredNorCounted) {
  Device device;
  GardenLevel level(device,
                    {{.beds = 4, .timeToWater = 30}, {.beds = 4, .timeToWater = 30}, {.beds = 4, .timeToWater = 30}});
  level.Start();
  for (auto* bed : level.beds) MakeBought(level, bed);
  // The signals are sent directly, which avoids having to stretch the cloud over eleven beds. With
  // 30 seconds to water, none finishes and frees its slot early.
  for (int i = 0; i < 11; ++i) platform::Signals::Get<WateringSignal>().Dispatch(level.beds[i]);
  level.Frames(5);
  EXPECT_EQ(level.cloud->gardenBedsCount, 10);
  for (int i = 0; i < 10; ++i) EXPECT_GT(level.beds[i]->GardenBedData->WaterTime, 0) << i;
  EXPECT_FALSE(InSlots(level, level.beds[10]));
  EXPECT_EQ(level.beds[10]->GardenBedData->WaterTime, 0);

  // A freed slot takes the next bed.
  platform::Signals::Get<StopWateringSignal>().Dispatch(level.beds[3]);
  platform::Signals::Get<WateringSignal>().Dispatch(level.beds[10]);
  // The bed that was turned away gets the slot of the one that left, so slot order and bed order
  // part here. The count is back at 10.
  EXPECT_EQ(level.watering->currentGardenBeds[3], level.beds[10]);
  EXPECT_EQ(level.cloud->gardenBedsCount, 10);
}

TEST(GardenWateringTest, ABedThatNeedsNoRainingTimeIsWateredAtOnce) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .timeToWater = 0}});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  MakeBought(level, bed);
  level.CloudOver(bed);
  // No frames are run after the cloud's arrival, so the whole watering has to finish within it.
  // The fill must read 1 although 0 / 0 has no value.
  EXPECT_TRUE(bed->GardenBedData->Watered);
  EXPECT_FALSE(std::isnan(HColor(bed).g));
  EXPECT_EQ(bed->wateringFillImage->fillAmount(), 1);
  EXPECT_EQ(bed->cultureObjects.size(), 4u);
}

TEST(GardenWateringTest, SteadyWateringAndGrowingFramesAllocateNothing) {
  Device device;
  // The long times keep both beds in the middle of their work during the measured frames, and at 1
  // unit per 100 seconds the cloud does not run dry.
  GardenLevel level(device, {{.beds = 2, .timeToWater = 100, .growthTime = 100, .waterToGrow = 1}});
  level.Start();
  GardenBedComponent* raining = level.beds[0];
  GardenBedComponent* growing = level.beds[1];
  MakeBought(level, raining);
  MakeBought(level, growing);
  level.growth->Spawn(growing);
  level.CloudOver(raining);
  // Warm-up: allocations made when the rain and the growth start fall outside the measured block.
  level.Frames(10);
  const float before = raining->GardenBedData->WaterTime;
  {
    test_support::AllocationCounter counter;
    level.Frames(120);
    EXPECT_EQ(counter.count(), 0);
  }
  // 120 frames add 2 seconds of water, and the plant is still below its smallest final size. Both
  // show that the frames without allocations did real work.
  EXPECT_NEAR(raining->GardenBedData->WaterTime - before, 2, 0.01f);
  EXPECT_LT(growing->cultureObjects[0]->transform().localScale().x, 0.8f);
}

}  // namespace
