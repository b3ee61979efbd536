// Water workers: their level values, the nearest dry bed and its claim, walking, the watering and
// its rate, the turn, going home and the refill.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/water_worker_fixture.h"

using garden_test::Device;
using garden_test::FieldSpec;
using water_test::FarmOptions;
using water_test::kFrame;
using water_test::Vector3;
using water_test::WaterFarm;
using water_test::WorkerLook;
using water_test::ZoneSpec;

namespace {

// A farm whose zones own their workers at `level` (as a later launch finds them), with the first
// `ownedBeds` beds bought and dry, and a cloud without water: only the workers water.
struct Farm {
  // Declared before the farm, which keeps a reference to it: members are built in this order and
  // destroyed in reverse, so the device outlives the farm.
  Device device;
  WaterFarm farm;
  WaterWorkerComponent* worker = nullptr;

  // The order matters. Zones and beds are marked as owned first, then the farm starts, because the
  // start creates the workers from these records. The worker pointer can be read only after that.
  explicit Farm(int level, int ownedBeds = 1, FarmOptions o = {}) : farm(device, std::move(o)) {
    for (water_test::Zone& z : farm.zones) {
      z.zone->data->bought = 1;
      z.zone->data->workerLevel = level;
    }
    // Before the start as well, since a worker claims its first bed while it is being set up.
    farm.OwnBeds(ownedBeds);
    farm.Start();
    farm.level.cloud->SetWaterAmount(0);
    worker = farm.WorkerOf(farm.zones[0]);
  }
  GardenBedComponent* bed(std::size_t i) const { return farm.level.beds.at(i); }
  // What a harvest does to a grown bed: dry again, and the workers told.
  void Harvest(GardenBedComponent* b) {
    // The three fields are cleared before the signal goes out. Idle workers look for a bed while
    // it is being dispatched and would pass over one that still counts as grown or watered.
    b->GardenBedData->IsGrowth = false;
    b->GardenBedData->Watered = false;
    b->GardenBedData->WaterTime = 0;
    platform::Signals::Get<CultureCollectedSignal>().Dispatch();
  }
};

TEST(WaterWorkerTest, LevelValuesAndTheOneSecondRefillFloor) {
  struct Case {
    float reloadTime, decrease;
    int level;
    float reload;
  };
  const Case cases[] = {
      {3, 0.5f, 0, 3},     {3, 0.5f, 3, 1.5f}, {3, 0.5f, 4, 1},  // 3 - 2 = 1: exactly one second
      {3, 0.5f, 5, 1},                                           // 3 - 2.5 = 0.5 is raised to 1
      {0.5f, 0, 0, 1},                                           // never below a second, even at level 0
      {8, 0.75f, 2, 6.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reloadTime << " - " << c.level << " x " << c.decrease);
    Farm f(
        0, 0,
        {.look = {
             .beds = 3, .reloadTime = c.reloadTime, .speed = 2.5f, .bedsPerLevel = 2, .reloadDecrease = c.decrease}});
    ASSERT_NE(f.worker, nullptr);
    const int plays = static_cast<int>(f.worker->upgradePs->playCount());
    f.worker->ApplyLevel(c.level);
    EXPECT_FLOAT_EQ(f.worker->reload, c.reload);
    EXPECT_EQ(f.worker->maxGardensToWaterUpgraded, 3 + 2 * c.level);
    EXPECT_FLOAT_EQ(f.worker->moveSpeed, 2.5f * (1 + 0.08f * static_cast<float>(c.level)));
    EXPECT_FLOAT_EQ(f.worker->wateringTime, 1 + 0.08f * static_cast<float>(c.level));
    EXPECT_EQ(static_cast<int>(f.worker->upgradePs->playCount()), plays + 1) << "each level applied plays the effect";
  }
}

TEST(WaterWorkerTest, InitSetsUpTheWorkerAtItsLevelAndClaimsTheNearestDryBed) {
  Farm f(2, 3, {.look = {.speed = 5}});
  WaterWorkerComponent* w = f.worker;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->offset, (Vector3{0.01f, 0, 0}));
  // Eight percent of the base speed: 5 / 100 x 8 = 0.4 per level. Two levels add 0.8, which makes
  // the 5.8 expected on the next line.
  EXPECT_FLOAT_EQ(w->moveSpeedGainPerLevel, 5.0f / 100 * 8);
  EXPECT_FLOAT_EQ(w->moveSpeed, 5 * 1.16f);
  EXPECT_EQ(w->workerZone, f.farm.zones[0].zone);
  // Compares addresses: the worker looks at the game's own list of beds, not at a copy of it.
  EXPECT_EQ(w->gardenBeds, &f.farm.game().GardenBedComponents);
  ASSERT_EQ(f.farm.Workers().size(), 1u);
  EXPECT_EQ(f.farm.Workers()[0], w) << "the worker adds itself to GameData.WaterWorkers";
  // Home is the zone: the refill spot lies within 0.4 of its middle in x and z.
  EXPECT_LE(std::fabs(w->reloadPos.x - f.farm.zones[0].at().x), 0.4f);
  EXPECT_LE(std::fabs(w->reloadPos.z - f.farm.zones[0].at().z), 0.4f);
  // Beds 0..2 at x = 0, 6, 12 (z = 0); the zone at (-10, 0, -10): bed 0 is the nearest.
  EXPECT_EQ(w->targetGardenBed, f.bed(0));
  // A claim has two sides, the worker's target and the flag on the bed. They must agree, and a bed
  // that is nobody's target keeps its flag clear.
  EXPECT_TRUE(f.bed(0)->waterWorkerRunning);
  EXPECT_FALSE(f.bed(1)->waterWorkerRunning);
}

TEST(WaterWorkerTest, TheNearestBedWinsATieKeepsTheEarlierBedAndNothingFartherThanTheFixedPointIsTaken) {
  struct Case {
    const char* name;
    Vector3 zone;
    int claimed;  // bed index, or -1
  };
  const Case cases[] = {
      {"bed 1 is nearer", {7, 0, -4}, 1},
      {"beds 0 and 1 are as near: the earlier stays", {3, 0, -6}, 0},
      {"bed 2 is nearer", {13, 0, -3}, 2},
      {"every bed is farther than (100, 100, 100)", {150, 0, 150}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Farm f(0, 3, {.zones = {{.at = c.zone}}});
    ASSERT_NE(f.worker, nullptr);
    // In the tie, the zone at x = 3 is 3 from both x = 0 and x = 6. In the last case the zone is
    // about 122 from (100, 100, 100) but about 204 from bed 2, the nearest owned bed, so no bed
    // beats the fixed point.
    EXPECT_EQ(f.worker->targetGardenBed, c.claimed < 0 ? nullptr : f.bed(static_cast<std::size_t>(c.claimed)));
  }
}

TEST(WaterWorkerTest, AGrowingWateredOrUnboughtBedIsNeverClaimed) {
  struct Case {
    const char* name;
    bool bought, watered, growth;
    bool claimed;
  };
  const Case cases[] = {
      {"not bought", false, false, false, false},   {"watered, growing", true, true, false, false},
      {"grown", true, true, true, false},           {"grown (saved without Watered)", true, false, true, false},
      {"bought and dry", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Farm f(0, 0, {.fields = {{.beds = 1}}});
    GardenBedData& r = *f.bed(0)->GardenBedData;
    r.IsBought = c.bought;
    r.Watered = c.watered;
    r.IsGrowth = c.growth;
    f.worker->SetClosestGardenBed();
    EXPECT_EQ(f.worker->targetGardenBed != nullptr, c.claimed);
    EXPECT_EQ(f.bed(0)->waterWorkerRunning, c.claimed);
    f.farm.Seconds(3);
    if (!c.claimed) {
      EXPECT_LT(water_test::FlatDistance(f.worker->transform().position(), f.farm.zones[0].at()), 1.0f)
          << "with nothing to water the worker stays home";
      EXPECT_FALSE(f.worker->watering);
    }
  }
}

TEST(WaterWorkerTest, AWateringTakesFourTimesTheBedsTimeAtLevelZeroAndCountsLikeTheClouds) {
  struct Case {
    int level;
    float seconds;  // 4 x TimeToWater / (1 + 0.08 level)
  };
  // At level 5 the rate is 1 + 0.08 x 5 = 1.4, so four seconds shrink to about 2.86.
  for (const Case c : {Case{0, 4.0f}, Case{5, 4.0f / 1.4f}}) {
    SCOPED_TRACE(c.level);
    Farm f(c.level, 1, {.fields = {{.beds = 1, .timeToWater = 1, .growthTime = 2}}, .zones = {{.at = {0, 0, -3}}}});
    GardenBedComponent* bed = f.bed(0);
    ASSERT_EQ(f.worker->targetGardenBed, bed);
    f.farm.FramesUntil([&] { return f.worker->watering; });
    ASSERT_TRUE(f.worker->watering);
    EXPECT_TRUE(water_test::WateringPose(f.worker));
    EXPECT_TRUE(bed->fillWaterBar->activeSelf()) << "the bed's watering bar shows";
    // The frame that started the watering has already run in the wait above, hence the 1 added
    // here. The tolerance of two and a half frames below allows for time passing in whole frames.
    const int frames = 1 + f.farm.FramesUntil([&] { return bed->GardenBedData->Watered; });
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, c.seconds, 2.5f * kFrame);
    // The completion is the bed's own: saved entry watered, time back to 0, the crop planted.
    EXPECT_TRUE(f.farm.level.saved(0).Watered);
    EXPECT_EQ(f.farm.level.saved(0).WaterTime, 0.0f);
    EXPECT_EQ(bed->cultureObjects.size(), 4u);
    EXPECT_FALSE(bed->fillWaterBar->activeSelf());
    EXPECT_FALSE(bed->waterWorkerRunning);
    // Two counters: this one is cleared when a refill begins, while completedWaterings keeps
    // growing over the worker's life.
    EXPECT_EQ(f.worker->wateredGardensCount, 1);
    EXPECT_EQ(f.worker->completedWaterings, 1);
    EXPECT_FALSE(f.worker->watering);
    EXPECT_FALSE(water_test::WateringPose(f.worker));
  }
}

TEST(WaterWorkerTest, HalfAWateringIsInTheSavedEntryEveryFrameAndTheWorkerTurnsSixtyDegrees) {
  Farm f(0, 1, {.fields = {{.beds = 1, .timeToWater = 2}}, .zones = {{.at = {0, 0, -3}}}});
  GardenBedComponent* bed = f.bed(0);
  // Walking straight at the bed, the worker faces it up to the frame the watering starts.
  float yaw = 0;
  for (int i = 0; i < 600 && !f.worker->watering; ++i) {
    // Read before each frame, so that yaw ends up as the direction faced before the frame in which
    // the watering, and with it the turn, begins.
    yaw = f.worker->transform().eulerAngles().y;
    f.farm.Frames(1);
  }
  ASSERT_TRUE(f.worker->watering);
  f.farm.Seconds(4);  // half of 4 x 2 s
  const GardenBedData& r = *bed->GardenBedData;
  // WaterTime runs in the bed's own seconds, up to timeToWater. At level 0 a worker adds a quarter
  // of the time that passes, so 4 seconds give 1 of the 2 needed.
  EXPECT_NEAR(r.WaterTime, 1.0f, 0.02f);
  EXPECT_EQ(f.farm.level.saved(0).WaterTime, r.WaterTime);
  // Green falls from 1 when dry to 0.2 when fully watered, so halfway it is 1 - 0.8 x 0.5 = 0.6.
  EXPECT_NEAR(platform::Color::White().g + (0.2f - 1) * 0.5f, garden_test::HColor(bed).g, 0.02f) << "half the tint";
  // std::fmod keeps the sign of its first argument, so two full turns are added to stay positive.
  // From 350 to 50 degrees: 50 - 350 + 720 = 420, which leaves 60.
  const float turned = std::fmod(f.worker->transform().eulerAngles().y - yaw + 720.0f, 360.0f);
  EXPECT_NEAR(turned, 60.0f, 0.5f) << "a turn of 60 degrees about the vertical axis over 0.5 s";
}

TEST(WaterWorkerTest, ABedTheCloudFinishesWhileTheWorkerWalksThereIsReleasedAndClaimableAfterItsHarvest) {
  Farm f(0, 1, {.fields = {{.beds = 1, .timeToWater = 0.5f, .growthTime = 1}}, .look = {.speed = 1.5f}});
  GardenBedComponent* bed = f.bed(0);
  ASSERT_EQ(f.worker->targetGardenBed, bed);
  f.farm.Frames(20);
  ASSERT_TRUE(water_test::Running(f.worker)) << "on the way";
  // The cloud waters the bed before the slow worker gets there.
  f.farm.level.cloud->SetWaterAmount(50);
  f.farm.level.CloudOver(bed);
  f.farm.FramesUntil([&] { return bed->GardenBedData->Watered; });
  f.farm.level.CloudAway();
  f.farm.Frames(1);
  EXPECT_EQ(f.worker->targetGardenBed, nullptr);
  EXPECT_FALSE(bed->waterWorkerRunning);
  // Home, with nothing watered since the last refill: it stands there and does not refill.
  f.farm.FramesUntil(
      [&] { return water_test::FlatDistance(f.worker->transform().position(), f.farm.zones[0].at()) < 1.0f; });
  bool refilled = false;
  for (int i = 0; i < 6 * 60; ++i) {
    f.farm.Frames(1);
    refilled = refilled || f.worker->reloading || water_test::RefillBarShown(f.worker);
  }
  EXPECT_FALSE(refilled);
  EXPECT_FALSE(water_test::Running(f.worker));
  EXPECT_EQ(f.worker->targetGardenBed, nullptr) << "the grown bed is not claimed";
  // The harvest leaves the bed dry and tells the workers: the worker claims it again.
  f.farm.FramesUntil([&] { return bed->GardenBedData->IsGrowth; });
  f.Harvest(bed);
  EXPECT_EQ(f.worker->targetGardenBed, bed);
  EXPECT_TRUE(bed->waterWorkerRunning);
}

struct Refill {
  const char* name;
  int level;
  float seconds;  // what the refill takes
};

// At level 0 the refill takes the level file's time; at a level whose savings would bring it
// under a second (3 - 5 x 0.5), it takes one second, played out on the farm.
TEST(WaterWorkerTest, AfterItsBedsPerRefillTheWorkerGoesHomeRefillsForItsRefillTimeAndOnlyThenTakesTheNextBed) {
  for (const Refill& c : {Refill{"level 0", 0, 3.0f}, Refill{"level 5: never under a second", 5, 1.0f}}) {
    SCOPED_TRACE(c.name);
    Farm f(c.level, 5,
           {.fields = {{.beds = 5, .timeToWater = 0.25f, .growthTime = 60}},
            .look = {.beds = 2, .reloadTime = 3, .speed = 8, .bedsPerLevel = 0, .reloadDecrease = 0.5f}});
    WaterWorkerComponent* w = f.worker;
    int watered = 0;
    while (w->completedWaterings < 2 && watered++ < 60 * 60) f.farm.Frames(1);
    ASSERT_EQ(w->completedWaterings, 2);
    EXPECT_EQ(w->targetGardenBed, nullptr) << "the count is reached: no bed is claimed";
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(f.bed(i)->waterWorkerRunning);
    // Home and refill.
    f.farm.FramesUntil([&] { return w->reloading; });
    ASSERT_TRUE(w->reloading);
    EXPECT_LT(water_test::FlatDistance(w->transform().position(), f.farm.zones[0].at()), 1.0f);
    EXPECT_TRUE(water_test::RefillBarShown(w));
    EXPECT_EQ(w->wateredGardensCount, 0);
    float lastFill = -1;
    int frames = 0;
    bool rising = true, claimedDuring = false;
    while (w->reloading && frames < 10 * 60) {
      f.farm.Frames(1);
      ++frames;
      if (!w->reloading) break;
      rising = rising && w->fillImage->fillAmount() > lastFill;
      lastFill = w->fillImage->fillAmount();
      claimedDuring = claimedDuring || w->watering;
    }
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, c.seconds, 2.5f * kFrame) << "the refill takes reload seconds";
    EXPECT_TRUE(rising) << "the bar fills from 0 towards 1";
    EXPECT_FALSE(claimedDuring) << "no watering during the refill";
    EXPECT_FALSE(water_test::RefillBarShown(w));
    EXPECT_NE(w->targetGardenBed, nullptr) << "the end of the refill takes the next bed";
    EXPECT_EQ(w->completedWaterings, 2);
    f.farm.FramesUntil([&] { return w->completedWaterings == 4; });
    EXPECT_EQ(w->completedWaterings, 4);
  }
}

struct TwoZones {
  const char* name;
  Vector3 first, second;
};

// Two workers at work on one row of beds, every grown bed harvested at once: never do both hold
// one bed, and a claimed bed is always bought and dry. Zones 20 apart send each worker to its own
// end of the row; zones side by side make both want the same nearest bed, every time.
TEST(WaterWorkerTest, TwoWorkersNeverClaimOneBedAndAClaimedBedIsAlwaysBoughtAndDry) {
  for (const TwoZones& c : {TwoZones{"zones 20 apart", {-4, 0, -4}, {16, 0, -4}},
                            TwoZones{"zones side by side, nearest the same bed", {-4, 0, -4}, {-4, 0, -3}}}) {
    SCOPED_TRACE(c.name);
    Farm f(0, 6,
           {.fields = {{.beds = 6, .timeToWater = 0.5f, .growthTime = 1, .spacing = 2.4f}},
            .zones = {{.at = c.first}, {.at = c.second}},
            .look = {.beds = 3, .reloadTime = 1, .speed = 3}});
    ASSERT_EQ(f.farm.Workers().size(), 2u);
    int shared = 0, badClaims = 0, watered = 0;
    for (int frame = 0; frame < 90 * 60; ++frame) {
      f.farm.Frames(1);
      std::set<GardenBedComponent*> claimed;
      for (WaterWorkerComponent* w : f.farm.Workers()) {
        if (!w->targetGardenBed) continue;
        if (!claimed.insert(w->targetGardenBed).second) ++shared;
        const GardenBedData& r = *w->targetGardenBed->GardenBedData;
        if (!r.IsBought || r.IsGrowth || !w->targetGardenBed->waterWorkerRunning) ++badClaims;
      }
      for (GardenBedComponent* b : f.farm.level.beds) {
        if (b->waterWorkerRunning && !claimed.count(b)) ++badClaims;  // a flag nobody holds
        if (b->GardenBedData->IsGrowth) f.Harvest(b);                 // harvested at once
      }
    }
    for (WaterWorkerComponent* w : f.farm.Workers()) watered += w->completedWaterings;
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(badClaims, 0);
    EXPECT_GT(watered, 30) << "both kept watering";
    for (WaterWorkerComponent* w : f.farm.Workers()) EXPECT_GT(w->completedWaterings, 10);
  }
}

TEST(WaterWorkerTest, AWorkerWalksFacingItsWayAndStandsStillWhileWateringOrRefilling) {
  // With one bed per refill, the worker goes straight from its first watering to a refill, so one
  // run shows both.
  Farm f(0, 1, {.fields = {{.beds = 1, .timeToWater = 0.5f, .growthTime = 100}}, .look = {.beds = 1, .reloadTime = 2}});
  WaterWorkerComponent* w = f.worker;
  f.farm.Frames(10);
  EXPECT_TRUE(water_test::Running(w));
  const Vector3 toBed = (f.bed(0)->transform().position() - w->transform().position()).Normalized();
  // Both vectors have length 1, so the product is the cosine of the angle between them: above 0.99
  // means within about 8 degrees.
  EXPECT_GT(Vector3::Dot(w->transform().forward(), toBed), 0.99f);
  f.farm.FramesUntil([&] { return w->watering; });
  const Vector3 at = w->transform().position();
  f.farm.Frames(30);
  // Exactly equal, with no tolerance: the position must not be touched at all. The watering lasts
  // 4 x 0.5 = 2 seconds and the refill 2 seconds, so thirty frames end before either is over.
  EXPECT_EQ(w->transform().position(), at) << "no step while watering";
  EXPECT_FALSE(water_test::Running(w));
  f.farm.FramesUntil([&] { return w->reloading; });
  const Vector3 home = w->transform().position();
  f.farm.Frames(30);
  EXPECT_EQ(w->transform().position(), home) << "no step while refilling";
  EXPECT_FALSE(water_test::Running(w));
}

}  // namespace
