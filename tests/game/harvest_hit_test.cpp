// Harvest hits on a bed and the crop blocks' flight into a backpack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/harvest_fixture.h"
#include "platform/tweens/tweens.h"

using harvest_test::FarmOptions;
using harvest_test::HarvestFarm;
using harvest_test::HarvestSignals;
using harvest_test::kFrame;
using platform::Vector3;

namespace {

// A worker that cannot walk: its scythe is moved into beds by hand.
WorkerComponent* StandingWorker(HarvestFarm& farm) {
  harvest_test::WorkerLook look;
  look.moveSpeed = 0;
  WorkerComponent* w = farm.Hire({3, 0, -6}, 1, 100, look);
  farm.Frames(1);
  return w;
}

// One scythe entry: the blade is put into the bed and switched on; the physics step reports it.
void ScytheEntry(HarvestFarm& farm, WorkerComponent* w, GardenBedComponent* bed) {
  w->scythe->transform().SetPosition(bed->transform().position() + Vector3{0, 0.5f, 0});
  w->EnableScythe();
  farm.Frames(2);
}

TEST(HarvestHitTest, ThreeScytheEntriesCollectACropOfThreeHits) {
  HarvestFarm farm;
  GardenBedComponent* bed = farm.level.beds[0];
  farm.Grow(bed);
  WorkerComponent* w = StandingWorker(farm);
  HarvestSignals signals;
  std::vector<platform::GameObject*> plants = bed->cultureObjects;
  ASSERT_EQ(plants.size(), 4u);
  // Whether a plant is gone is asked through references that know (the object itself is freed).
  const std::vector<platform::Ref<platform::GameObject>> plantRefs(plants.begin(), plants.end());
  const Vector3 grownScale = plants[0]->transform().localScale();

  for (int hit = 1; hit <= 2; ++hit) {
    ScytheEntry(farm, w, bed);
    EXPECT_EQ(bed->cultureHitsToCollect, 3 - hit);
    EXPECT_FALSE(harvest_test::BladeOn(w)) << "each hit switches the blade off";
    EXPECT_TRUE(bed->hitPs->isPlaying());
    EXPECT_NE(plants[0]->transform().localScale(), grownScale) << "the plants wobble";
    EXPECT_TRUE(farm.Blocks().empty());
    EXPECT_TRUE(bed->GardenBedData->IsGrowth);
    EXPECT_EQ(signals.collected, 0);
  }

  ScytheEntry(farm, w, bed);
  EXPECT_EQ(bed->cultureHitsToCollect, 0);
  EXPECT_EQ(signals.collected, 1);
  const GardenBedData& r = *bed->GardenBedData;
  EXPECT_FALSE(r.IsGrowth);
  EXPECT_FALSE(r.Watered);
  EXPECT_FALSE(r.Harvesting);
  EXPECT_EQ(r.WaterTime, 0);
  EXPECT_FALSE(farm.level.saved(0).IsGrowth);
  EXPECT_FALSE(farm.level.saved(0).Watered);

  // Four blocks, one per planting spot, all bound for this worker's backpack.
  std::vector<PlantBlock*> blocks = farm.Blocks();
  ASSERT_EQ(blocks.size(), 4u);
  for (int spot = 0; spot < 4; ++spot) {
    const Vector3 at = bed->GardenBedMeshRenderers[static_cast<std::size_t>(spot)]->transform().position();
    const auto near = std::count_if(blocks.begin(), blocks.end(), [&](PlantBlock* b) {
      return Vector3::Distance(b->transform().position(), at) <= 2 * 10 * kFrame + 1e-4f;
    });
    EXPECT_GE(near, 1) << "a block started at spot " << spot;
  }
  for (PlantBlock* b : blocks) {
    EXPECT_EQ(b->backpack, w->workerBackpack);
    EXPECT_EQ(b->gameObject()->parent(), nullptr);
  }
  EXPECT_EQ(w->currentStack, 4);
  EXPECT_EQ(w->moneyFromBlocks, 40);
  EXPECT_FALSE(w->runningToCulture);
  EXPECT_EQ(w->targetMovePos, farm.sellPoint->transform().position()) << "nothing else is grown: off to sell";

  // The plants shrink and sink, then all go at once about 0.8 s after the collection.
  farm.Seconds(0.7f);
  for (auto* p : plants) EXPECT_LT(p->transform().localScale().x, grownScale.x);
  EXPECT_EQ(bed->cultureObjects.size(), 4u);
  farm.Seconds(0.2f);
  EXPECT_TRUE(bed->cultureObjects.empty());
  EXPECT_EQ(std::count_if(plantRefs.begin(), plantRefs.end(), [](const auto& p) { return p.Get() != nullptr; }), 0);

  // A collected bed ignores the blade until it has grown again.
  ScytheEntry(farm, w, bed);
  EXPECT_EQ(bed->cultureHitsToCollect, 0);
  EXPECT_EQ(signals.collected, 1);
  EXPECT_TRUE(harvest_test::BladeOn(w)) << "the bed did not count a hit";
}

TEST(HarvestHitTest, RapidHitsRewindTheWobbleSoTheScaleDoesNotDrift) {
  HarvestFarm farm({.fields = {{.beds = 1, .growthTime = 1, .hits = 20}}});
  GardenBedComponent* bed = farm.level.beds[0];
  farm.Grow(bed);
  WorkerComponent* w = StandingWorker(farm);
  std::vector<Vector3> grown;
  for (auto* p : bed->cultureObjects) grown.push_back(p->transform().localScale());

  // Eight hits, each well inside the 0.25 s wobble of the one before.
  for (int i = 0; i < 8; ++i) ScytheEntry(farm, w, bed);
  ASSERT_EQ(bed->cultureHitsToCollect, 12);
  EXPECT_NE(bed->cultureObjects[0]->transform().localScale(), grown[0]);
  farm.Seconds(0.4f);
  for (std::size_t i = 0; i < grown.size(); ++i) {
    const Vector3 s = bed->cultureObjects[i]->transform().localScale();
    EXPECT_NEAR(s.x, grown[i].x, 1e-5f) << i;
    EXPECT_NEAR(s.y, grown[i].y, 1e-5f) << i;
    EXPECT_NEAR(s.z, grown[i].z, 1e-5f) << i;
  }
}

TEST(HarvestHitTest, ACropPlantedWhileTheHarvestedPlantsSinkIsKept) {
  HarvestFarm farm({.fields = {{.beds = 1, .growthTime = 1, .hits = 1}}});
  GardenBedComponent* bed = farm.level.beds[0];
  farm.Grow(bed);
  WorkerComponent* w = StandingWorker(farm);
  const std::vector<platform::Ref<platform::GameObject>> old(bed->cultureObjects.begin(), bed->cultureObjects.end());
  ScytheEntry(farm, w, bed);
  ASSERT_FALSE(bed->GardenBedData->IsGrowth);

  // Watered again at once: the growth system plants a new crop before the old one has sunk.
  bed->CompleteWatering();
  std::vector<platform::GameObject*> fresh = bed->cultureObjects;
  ASSERT_EQ(fresh.size(), 4u);
  farm.Seconds(1.0f);
  for (const auto& p : old) EXPECT_EQ(p.Get(), nullptr) << "the harvested plants are gone";
  EXPECT_EQ(bed->cultureObjects, fresh);
  for (auto* p : fresh) EXPECT_FALSE(p->destroyed());
}

struct Flight {
  float distance;   // from the block to the backpack
  float degrees;    // turn between the block and the backpack, about the vertical axis
  float packSpeed;  // the backpack moves away along +x at this speed
};

TEST(HarvestHitTest, ABlockChasesItsBackpackAndLandsWhenPositionAndRotationMatch) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  for (Flight f : {Flight{3, 30, 0}, Flight{1, 180, 0}, Flight{4, 0, 2}}) {
    platform::GameObject* packGo = farm.scene().CreateObject("Pack");
    packGo->transform().SetPosition({50, 1, 0});
    packGo->transform().SetRotation(platform::Quaternion::Euler(0, f.degrees, 0));
    auto* pack = &packGo->AddComponent<WorkerBackpack>();
    platform::GameObject* blockGo = farm.scene().Instantiate(
        farm.level.crop.blockPrefab, Vector3{50 - f.distance, 1, 0}, platform::Quaternion::Identity());
    auto* block = blockGo->GetComponent<PlantBlock>();
    block->backpack = pack;
    farm.Frames(1);  // both start; the block makes its first step

    // Closing speed 10 - packSpeed; turning 360 degrees per second; the later of the two decides.
    const float expected = std::max(f.distance / (10 - f.packSpeed), f.degrees / 360.0f);
    int frames = 1;
    Vector3 last = blockGo->transform().position();
    while (block->moving && frames < 300) {
      packGo->transform().SetPosition(packGo->transform().position() + Vector3{f.packSpeed * kFrame, 0, 0});
      farm.Frames(1);
      ++frames;
      EXPECT_LE(Vector3::Distance(blockGo->transform().position(), last), 10 * kFrame + 1e-4f);
      last = blockGo->transform().position();
    }
    EXPECT_NEAR(frames * kFrame, expected, 2.5f * kFrame) << f.distance << " " << f.degrees;
    EXPECT_FALSE(block->moving);
    EXPECT_EQ(blockGo->parent(), packGo);
    EXPECT_EQ(pack->pickedBlocks, -1);
    EXPECT_EQ(pack->blocksInside, 1);
    EXPECT_EQ(pack->plantBlocks[0], blockGo);
    farm.scene().Destroy(packGo);
    farm.Frames(1);
  }
}

}  // namespace
