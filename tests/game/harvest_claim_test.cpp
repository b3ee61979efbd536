// Harvest claims on beds as close together as on the shipped farm: a blade cuts only the bed its
// worker claimed, and a blade that finds nothing left to cut sends its worker elsewhere. (The
// farm's own blade reaching no neighbour is checked on the shipped level, farm_test.cpp.)
#include <gtest/gtest.h>

#include "game/harvest_fixture.h"

using harvest_test::HarvestFarm;
using harvest_test::RealSpacing;
using platform::Vector3;

namespace {

// A worker that cannot walk, hired beside the row; its blade is moved into beds by hand.
WorkerComponent* StandingWorker(HarvestFarm& farm, Vector3 at) {
  harvest_test::WorkerLook look;
  look.moveSpeed = 0;
  WorkerComponent* w = farm.Hire(at, 1, 100, look);
  farm.Frames(1);
  return w;
}

void BladeInto(HarvestFarm& farm, WorkerComponent* w, GardenBedComponent* bed) {
  w->scythe->transform().SetPosition(bed->transform().position() + Vector3{0, 0.5f, 0});
  w->EnableScythe();
  farm.Frames(2);
}

TEST(HarvestClaimTest, ABladeSweepingThroughANeighbourNeitherCutsItNorTakesItsClaim) {
  HarvestFarm farm({.fields = {RealSpacing(2)}});
  GardenBedComponent* a = farm.level.beds[0];
  GardenBedComponent* b = farm.level.beds[1];
  farm.Grow(a);
  farm.Grow(b);
  WorkerComponent* first = StandingWorker(farm, {0, 0, -3});      // nearest to a
  WorkerComponent* second = StandingWorker(farm, {2.4f, 0, -3});  // nearest to b
  ASSERT_EQ(first->claimedGardenBed.Get(), a);
  ASSERT_EQ(second->claimedGardenBed.Get(), b);

  BladeInto(farm, first, b);  // the first worker's blade reaches the neighbour
  EXPECT_EQ(b->cultureHitsToCollect, 3) << "the neighbour is not cut";
  EXPECT_TRUE(b->GardenBedData->Harvesting) << "and keeps its claim";
  EXPECT_EQ(second->claimedGardenBed.Get(), b);
  EXPECT_TRUE(first->runningToCulture) << "the first worker still goes for its own bed";
  EXPECT_EQ(first->claimedGardenBed.Get(), a);
  EXPECT_EQ(first->currentStack, 0);

  for (int hit = 0; hit < 3; ++hit) BladeInto(farm, first, a);
  EXPECT_FALSE(a->GardenBedData->IsGrowth) << "its own bed is cut";
  EXPECT_EQ(first->currentStack, 4);
  for (int hit = 0; hit < 3; ++hit) BladeInto(farm, second, b);
  EXPECT_EQ(second->currentStack, 4) << "and the neighbour's blocks go to the worker that claimed it";
}

TEST(HarvestClaimTest, ABladeThatFindsNothingLeftToCutSwitchesOffAndItsWorkerLooksAgain) {
  HarvestFarm farm({.fields = {RealSpacing(3)}});
  GardenBedComponent* a = farm.level.beds[0];
  GardenBedComponent* c = farm.level.beds[2];
  farm.Grow(a);
  WorkerComponent* w = StandingWorker(farm, {0, 0, -3});
  ASSERT_EQ(w->claimedGardenBed.Get(), a);
  farm.Grow(c);
  // Its crop is gone while the worker was on the way (as when another worker's blade cut it,
  // before blades cut only their own worker's bed).
  a->cultureHitsToCollect = 0;
  a->GardenBedData->IsGrowth = false;

  BladeInto(farm, w, a);
  EXPECT_FALSE(harvest_test::BladeOn(w)) << "the blade goes off";
  EXPECT_FALSE(a->GardenBedData->Harvesting) << "the claim on the empty bed is let go";
  EXPECT_EQ(w->claimedGardenBed.Get(), c) << "and the worker goes for the other grown bed";
  EXPECT_TRUE(c->GardenBedData->Harvesting);
  EXPECT_FALSE(w->harvesting);
}

TEST(HarvestClaimTest, AClaimLetGoOnABedWhoseCropStillStandsMakesItAChoiceAgain) {
  HarvestFarm farm({.fields = {RealSpacing(3)}});
  GardenBedComponent* a = farm.level.beds[0];
  GardenBedComponent* c = farm.level.beds[2];
  farm.Grow(a);
  farm.Grow(c);
  WorkerComponent* w = StandingWorker(farm, {0, 0, -3});
  ASSERT_EQ(w->claimedGardenBed.Get(), a);
  a->cultureHitsToCollect = 0;  // nothing left to cut, yet the crop is still grown

  BladeInto(farm, w, a);
  // Let go, the bed is grown and unclaimed again: the nearest choice, as a scan of the beds finds.
  EXPECT_EQ(w->claimedGardenBed.Get(), a);
  EXPECT_TRUE(a->GardenBedData->Harvesting);
  EXPECT_FALSE(c->GardenBedData->Harvesting);
}

}  // namespace
