// Harvest worker behaviour: choosing beds, harvesting with real swings, selling, going home.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/harvest_fixture.h"
#include "platform/core/whole_numbers.h"

using harvest_test::FarmOptions;
using harvest_test::HarvestFarm;
using harvest_test::HarvestSignals;
using harvest_test::kFrame;
using platform::Vector3;

namespace {

// Counts the beds whose Harvesting flag is set. A worker sets that flag as soon as it picks a bed,
// while it is still walking there, so this counts claims and not beds being cut.
int Claimed(HarvestFarm& farm) {
  int n = 0;
  for (auto* b : farm.level.beds) n += b->GardenBedData->Harvesting ? 1 : 0;
  return n;
}

// The target need not be the bed's centre: up to 0.3 either way on x and z is accepted, limits
// included, while y must match exactly.
bool Targets(const WorkerComponent* w, const GardenBedComponent* bed) {
  const Vector3 d = w->targetMovePos - bed->transform().position();
  return d.y == 0 && std::abs(d.x) <= 0.3f && std::abs(d.z) <= 0.3f;
}

// One placement of a worker before two grown beds. The expected index refers to farm.level.beds,
// whose order stays as built; swapList reverses only the game's own list. So the reversed tie
// expecting 1 shows that the game's list order settles a tie.
struct Search {
  const char* what;
  Vector3 worker;
  bool swapList;  // the bed list in reverse order
  int expected;   // bed index claimed, -1 for none
};

TEST(WorkerBehaviourTest, TheNearestGrownBedIsClaimedTiesKeepTheEarlierBed) {
  // In the last case the worker stands 3 units from (100, 100, 100). Both beds are farther away
  // than that, so neither is claimed.
  for (Search c : {Search{"tie, list order", {3, 0, -4}, false, 0}, Search{"tie, reversed list", {3, 0, -4}, true, 1},
                   Search{"nearer second bed", {5, 0, -4}, false, 1},
                   Search{"beds farther than the fixed point (100, 100, 100)", {100, 100, 103}, false, -1}}) {
    HarvestFarm farm({.fields = {{.beds = 2, .growthTime = 1}}});
    farm.Grow(farm.level.beds[0]);
    farm.Grow(farm.level.beds[1]);
    // The list is reversed before the worker is hired, so its first search already sees the new
    // order.
    if (c.swapList) std::reverse(farm.game().GardenBedComponents.begin(), farm.game().GardenBedComponents.end());
    WorkerComponent* w = farm.Hire(c.worker);
    farm.Frames(1);
    ASSERT_EQ(w->spawnPos, c.worker) << c.what;
    // The -1 case ends here with continue, so the cast to an unsigned index below only meets 0 or
    // 1.
    if (c.expected < 0) {
      EXPECT_EQ(Claimed(farm), 0) << c.what;
      EXPECT_EQ(w->targetMovePos, w->spawnPos) << c.what;
      EXPECT_FALSE(w->runningToCulture) << c.what;
      EXPECT_TRUE(w->atSpawn) << c.what;
      continue;
    }
    GardenBedComponent* bed = farm.level.beds[static_cast<std::size_t>(c.expected)];
    EXPECT_TRUE(bed->GardenBedData->Harvesting) << c.what;
    EXPECT_EQ(Claimed(farm), 1) << c.what;
    EXPECT_TRUE(Targets(w, bed)) << c.what;
    EXPECT_TRUE(w->runningToCulture) << c.what;
    EXPECT_FALSE(w->atSpawn) << c.what;
  }
}

// Three workers choose among two beds within one frame. The claim made by the first must already
// count when the second searches, which is why b ends up with bed 1 although bed 0 is nearer, and
// c finds nothing.
TEST(WorkerBehaviourTest, AClaimedBedIsSkippedByEveryOtherWorker) {
  HarvestFarm farm({.fields = {{.beds = 2, .growthTime = 1}}});
  farm.Grow(farm.level.beds[0]);
  farm.Grow(farm.level.beds[1]);
  WorkerComponent* a = farm.Hire({0, 0, -4});
  WorkerComponent* b = farm.Hire({0, 0, -5});  // also nearer to bed 0
  WorkerComponent* c = farm.Hire({0, 0, -6});
  farm.Frames(1);
  EXPECT_TRUE(Targets(a, farm.level.beds[0]));
  EXPECT_TRUE(Targets(b, farm.level.beds[1]));
  EXPECT_FALSE(c->runningToCulture);
  EXPECT_EQ(c->targetMovePos, c->spawnPos) << "nothing left: stays home";
}

TEST(WorkerBehaviourTest, CapacityThreeHarvestsThreeBedsBeforeSellingTwelveBlocks) {
  HarvestFarm farm;  // four beds, three hits each, blocks worth 10
  for (auto* bed : farm.level.beds) farm.Grow(bed);
  HarvestSignals signals;
  WorkerComponent* w = farm.Hire({9, 0, -4}, 3);
  // A bed yields four blocks, so a capacity of three beds is a stack of 3 * 4 = 12.
  EXPECT_EQ(w->maxStack, 12);
  std::vector<int> stackAtCollection;
  // The signal arrives before the new blocks are added to currentStack, so the first trip records
  // 0, 4, 8. The sale empties the stack, and the fourth bed records 0 again.
  platform::Signals::Get<CultureCollectedSignal>().Subscribe([&] { stackAtCollection.push_back(w->currentStack); },
                                                             &stackAtCollection);
  // Backpack and beds are sampled inside the money signal, because both have changed again by the
  // time the wait below ends.
  struct AtSale {
    int blocks, grownLeft;
  };
  std::vector<AtSale> sales;
  platform::Signals::Get<SpawnMoneySignal>().Subscribe(
      [&](int) {
        int grown = 0;
        for (auto* bed : farm.level.beds) grown += bed->GardenBedData->IsGrowth ? 1 : 0;
        sales.push_back({w->workerBackpack->blocksInside, grown});
      },
      &sales);

  // Waiting for the second sale alone would stop while the worker is still at the sell point;
  // atSpawn adds the walk home.
  farm.FramesUntil([&] { return signals.money.size() == 2 && w->atSpawn; }, 60 * 60);
  // The handlers hold references to locals of this test, so they are removed by owner before those
  // locals go out of scope.
  platform::Signals::Get<CultureCollectedSignal>().UnsubscribeOwner(&stackAtCollection);
  platform::Signals::Get<SpawnMoneySignal>().UnsubscribeOwner(&sales);

  EXPECT_EQ(stackAtCollection, (std::vector<int>{0, 4, 8, 0}));
  // Twelve blocks at 10 make 120 for the full trip, and the last bed's four make 40.
  EXPECT_EQ(signals.money, (std::vector<int>{120, 40}));
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_EQ(sales[0].blocks, 12) << "every block landed before the sale";
  EXPECT_EQ(sales[0].grownLeft, 1) << "the fourth bed waited for the next trip";
  EXPECT_EQ(sales[1].blocks, 4);
  EXPECT_EQ(signals.collected, 4);
  EXPECT_EQ(Claimed(farm), 0);
  // Home again: it steps onto its spawn point and stands there with "Running" off.
  farm.Seconds(1);
  EXPECT_EQ(w->transform().position(), w->spawnPos);
  farm.Frames(30);
  EXPECT_EQ(w->transform().position(), w->spawnPos);
  EXPECT_FALSE(harvest_test::Running(w));
  EXPECT_EQ(w->currentStack, 0);
  EXPECT_EQ(w->moneyFromBlocks, 0);
  farm.Seconds(1);
  EXPECT_TRUE(farm.Blocks().empty()) << "the sold blocks were destroyed";
}

// One sale of a single bed's four blocks. The field invokes says how often onCultureSell is
// expected, and the test below treats it as 0 or 1.
struct Sale {
  bool tutorialDone;
  int money;
  int invokes;
};

TEST(WorkerBehaviourTest, DuringTheTutorialASalePaysFiftyAfterItTheBlocksPrices) {
  for (Sale c : {Sale{false, 50, 1}, Sale{true, 28, 0}}) {
    HarvestFarm farm(
        {.fields = {{.beds = 1, .growthTime = 1, .hits = 1}}, .cropCost = 7, .tutorialDone = c.tutorialDone});
    ASSERT_EQ(farm.game().completedTutorial, c.tutorialDone);
    farm.Grow(farm.level.beds[0]);
    std::vector<int> order;  // 0: onCultureSell, otherwise the money
    WorkerComponent* w = farm.Hire({0, 0, -4});
    w->onCultureSell.Subscribe([&] { order.push_back(0); });
    platform::Signals::Get<SpawnMoneySignal>().Subscribe([&](int v) { order.push_back(v); }, &order);
    farm.FramesUntil([&] { return !order.empty() && order.back() != 0; }, 60 * 30);
    platform::Signals::Get<SpawnMoneySignal>().UnsubscribeOwner(&order);
    std::vector<int> expected;
    if (c.invokes) expected.push_back(0);
    expected.push_back(c.money);
    EXPECT_EQ(order, expected) << c.tutorialDone;
  }
}

// The money waiting to be collected (carried in backpacks, stacked at the barn) is a sum like
// every other: a farm whose count stands near the int limit keeps it at the limit as crops are
// cut and sold, it never wraps round to a debt.
TEST(WorkerBehaviourTest, MoneyWaitingToBeCollectedSaturatesAtTheIntLimit) {
  HarvestFarm farm({.fields = {{.beds = 1, .growthTime = 1, .hits = 1}}, .cropCost = 10});
  farm.Grow(farm.level.beds[0]);
  HarvestSignals signals;
  farm.level.player().UncollectedMoney = platform::kIntMax - 15;
  WorkerComponent* w = farm.Hire({0, 0, -4});
  farm.FramesUntil([&] { return signals.collected == 1; }, 60 * 30);
  ASSERT_EQ(signals.collected, 1);
  EXPECT_EQ(w->moneyFromBlocks, 40) << "four blocks of 10";
  EXPECT_EQ(farm.level.player().UncollectedMoney, platform::kIntMax) << "the four blocks cut";
  farm.FramesUntil([&] { return !signals.money.empty(); }, 60 * 30);
  ASSERT_EQ(signals.money, (std::vector<int>{40}));
  // Sold: the backpack's 40 leave the count for the barn's stack (this farm has no barn to count
  // them in again).
  EXPECT_EQ(farm.level.player().UncollectedMoney, platform::kIntMax - 40);
}

struct Speed {
  int percent;
  float attackSpeed;
};

TEST(WorkerBehaviourTest, UpgradesSetAttackSpeedAndStackAndPlayTheEffect) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  WorkerComponent* w = farm.Hire({0, 0, -4});
  farm.Frames(1);
  // The percentages go up, down and up again to show that each call replaces the speed: 100 after
  // 140 gives 1.0, with nothing carried over.
  for (Speed c : {Speed{140, 1.4f}, Speed{100, 1.0f}, Speed{260, 2.6f}}) {
    // The effect is stopped and given two seconds to die out; otherwise isPlaying could still be
    // true from the round before and prove nothing about this upgrade.
    w->upgradePs->Stop();
    farm.Seconds(2);
    ASSERT_FALSE(w->upgradePs->isPlaying());
    w->IncreaseAttackSpeed(c.percent);
    EXPECT_TRUE(w->upgradePs->isPlaying());
    EXPECT_EQ(w->attackSpeedPercent, c.percent);
    EXPECT_FLOAT_EQ(w->animations.GetAttackAnimationSpeed(), c.attackSpeed) << c.percent;
    // Starting a harvest sets the speed from the percent again.
    w->animations.SetAttackAnimationSpeed(9);
    w->StartHarvesting();
    EXPECT_FLOAT_EQ(w->animations.GetAttackAnimationSpeed(), c.attackSpeed) << c.percent;
    EXPECT_TRUE(w->harvesting);
    w->DisableHarvesting();
  }
  w->upgradePs->Stop();
  farm.Seconds(2);
  // The argument is in beds and the stack in blocks: 5 * 4 = 20.
  w->SetMaxStack(5);
  EXPECT_EQ(w->maxStack, 20);
  EXPECT_TRUE(w->upgradePs->isPlaying());
}

TEST(WorkerBehaviourTest, WithNothingToDoAWorkerWalksHomeAndStands) {
  HarvestFarm farm({.fields = {{.beds = 1}}});
  WorkerComponent* w = farm.Hire({2, 0, -6});
  farm.Frames(1);
  // From (10, 0, -12) to the spawn point (2, 0, -6) is 8 by 6, a walk of exactly 10 units. Since
  // the test moves the worker itself, it must also clear atSpawn and ask for a new target.
  w->transform().SetPosition({10, 0, -12});
  w->atSpawn = false;
  w->SetClosestGardenBed();
  ASSERT_EQ(w->targetMovePos, w->spawnPos);
  farm.Frames(1);
  EXPECT_TRUE(harvest_test::Running(w));
  const int frames = farm.FramesUntil([&] { return w->atSpawn; });
  // 10 units at 4 units per second, stopping within 0.6 of home.
  EXPECT_NEAR((frames + 1) * kFrame, (10.0f - 0.6f) / 4, 2 * kFrame);
  EXPECT_FALSE(harvest_test::Running(w));
  EXPECT_LT(Vector3::Distance(w->transform().position(), w->spawnPos), 0.6f);
  // The last steps put it on the spawn point itself, where it stays.
  farm.Seconds(1);
  EXPECT_EQ(w->transform().position(), w->spawnPos);
  farm.Frames(30);
  EXPECT_EQ(w->transform().position(), w->spawnPos);
  EXPECT_FALSE(harvest_test::Running(w));
  EXPECT_FALSE(w->harvesting);
}

TEST(WorkerBehaviourTest, ATargetWithinTwoOfTheSellPointSellsInsteadOfHarvesting) {
  HarvestFarm farm({.fields = {{.beds = 1, .growthTime = 1}}});
  farm.Grow(farm.level.beds[0]);
  HarvestSignals signals;
  WorkerComponent* w = farm.Hire({0, 0, -4});
  // The worker's target may lie 0.3 off the bed's centre on each axis, so with this shift it is at
  // most about 1.53 from the sell point, inside the limit of two.
  farm.sellPoint->transform().SetPosition(farm.level.beds[0]->transform().position() + Vector3{1.2f, 0, 0});
  farm.FramesUntil([&] { return !signals.money.empty(); }, 600);
  // Nothing was harvested, yet the sale still goes through and pays 0 for the empty backpack.
  EXPECT_EQ(signals.money, (std::vector<int>{0}));
  EXPECT_FALSE(w->harvesting);
  EXPECT_FALSE(harvest_test::SwingAnimation(w));
  EXPECT_EQ(w->targetMovePos, w->spawnPos);
  EXPECT_EQ(farm.level.beds[0]->cultureHitsToCollect, 3);
}

// Every hire moves the one shared sell point a little: it may come to lie within 1.0 of a
// worker's home. A worker carrying crops that walks there still sells them (and goes on
// harvesting) instead of standing at home with a full backpack for good.
TEST(WorkerBehaviourTest, ASellPointBesideAWorkersHomeStillTakesItsCrops) {
  HarvestFarm farm({.fields = {{.beds = 2, .growthTime = 1, .hits = 1}}});
  for (auto* bed : farm.level.beds) farm.Grow(bed);
  HarvestSignals signals;
  WorkerComponent* w = farm.Hire({0, 0, -4});
  farm.sellPoint->transform().SetPosition({0.5f, 0, -4.3f});
  farm.FramesUntil([&] { return signals.money.size() == 2; }, 60 * 60);
  EXPECT_EQ(signals.money, (std::vector<int>{40, 40})) << "both beds' crops sold";
  EXPECT_EQ(signals.collected, 2);
  EXPECT_EQ(w->currentStack, 0);
  farm.Seconds(2);
  EXPECT_TRUE(w->atSpawn) << "then home";
}

TEST(WorkerBehaviourTest, AWorkerOnItsWayToABedIsNotRedirectedByANearerBedGrowing) {
  HarvestFarm farm({.fields = {{.beds = 3, .growthTime = 1}}});
  GardenBedComponent* far = farm.level.beds[1];
  GardenBedComponent* near = farm.level.beds[2];
  farm.Grow(far);
  // Capacity 2 is room for eight blocks, so after the far bed's four the worker can still take
  // another bed before it sells.
  WorkerComponent* w = farm.Hire({14, 0, -8}, 2);
  farm.Frames(1);
  ASSERT_TRUE(Targets(w, far));
  const Vector3 target = w->targetMovePos;
  farm.Grow(near);  // the growth system re-targets every worker that is not harvesting
  ASSERT_FALSE(w->harvesting);
  // Compared exactly, not through Targets: the stored point itself must be untouched.
  EXPECT_EQ(w->targetMovePos, target);
  EXPECT_FALSE(near->GardenBedData->Harvesting);
  // Once the far bed is cut, the worker (room for one more bed) claims the near one.
  farm.FramesUntil([&] { return !far->GardenBedData->IsGrowth; }, 60 * 20);
  EXPECT_TRUE(Targets(w, near));
  EXPECT_TRUE(near->GardenBedData->Harvesting);
}

TEST(WorkerBehaviourTest, TheGrowthSystemRetargetsEveryWorkerThatIsNotHarvesting) {
  HarvestFarm farm({.fields = {{.beds = 3, .growthTime = 1, .hits = 1}}});
  // All three are hired while no bed is grown, so the first frame claims nothing and the states
  // set by hand below stay as given.
  WorkerComponent* idle = farm.Hire({0, 0, -4});
  WorkerComponent* busy = farm.Hire({12, 0, -4});
  WorkerComponent* selling = farm.Hire({6, 0, -20}, 2);
  farm.Frames(1);
  // One worker is swinging (flag set without a claim, so only the harvesting rule protects it);
  // one walks to sell with room left.
  busy->harvesting = true;
  // Four blocks out of a possible eight, so this worker may still be sent to another bed.
  selling->currentStack = 4;
  selling->atSpawn = false;
  selling->targetMovePos = farm.sellPoint->transform().position();

  farm.Grow(farm.level.beds[0]);
  EXPECT_TRUE(Targets(idle, farm.level.beds[0]));
  EXPECT_TRUE(busy->harvesting);
  // The idle worker already holds bed 0 and the busy one is passed over, which leaves the seller
  // to take bed 1.
  farm.Grow(farm.level.beds[1]);
  EXPECT_TRUE(Targets(selling, farm.level.beds[1])) << "sent to the bed that just grew";
  EXPECT_TRUE(busy->harvesting);
  EXPECT_FALSE(busy->runningToCulture);
}

struct Swing {
  int percent;
};

TEST(WorkerBehaviourTest, RealSwingsHarvestABedAtTheAttackSpeed) {
  // Swings of 0.5 s; the blade comes down half-way through each.
  for (Swing c : {Swing{100}, Swing{200}}) {
    HarvestFarm farm({.fields = {{.beds = 1, .growthTime = 1, .hits = 3}}});
    GardenBedComponent* bed = farm.level.beds[0];
    farm.Grow(bed);
    HarvestSignals signals;
    WorkerComponent* w = farm.Hire({0, 0, -4}, 1, c.percent);
    farm.FramesUntil([&] { return w->harvesting; }, 600);
    ASSERT_TRUE(w->harvesting);
    EXPECT_TRUE(harvest_test::SwingAnimation(w));
    EXPECT_FALSE(harvest_test::BladeOn(w)) << "the blade is off until the first swing";
    const Vector3 stand = w->transform().position();
    const platform::Bounds bedBox = bed->boxCollider->WorldBounds();

    std::vector<float> hits;
    int bladeOnFrames = 0, frames = 0;
    int left = bed->cultureHitsToCollect;
    // The frame limit ends the loop if the bed is never collected; the check of three hits after
    // it then fails.
    while (signals.collected == 0 && frames < 600) {
      farm.Frames(1);
      ++frames;
      if (harvest_test::BladeOn(w)) {
        ++bladeOnFrames;
        EXPECT_TRUE(w->scythe->boxCollider->WorldBounds().Overlaps(bedBox)) << "the blade reaches into the bed";
      }
      // A drop in the bed's remaining hits marks a landed blow, timed in seconds from the frame in
      // which harvesting was first seen.
      if (bed->cultureHitsToCollect != left) {
        left = bed->cultureHitsToCollect;
        hits.push_back(frames * kFrame);
      }
      // The frame that collects the bed is left out, since the worker may walk off within it.
      if (signals.collected == 0) {
        EXPECT_EQ(w->transform().position(), stand) << "no walking while swinging";
      }
    }
    const float swing = 0.5f * 100 / static_cast<float>(c.percent);
    ASSERT_EQ(hits.size(), 3u) << c.percent;
    for (std::size_t k = 0; k < 3; ++k) {
      // Hit k falls in the middle of swing k. At 100 percent that is 0.25, 0.75 and 1.25 seconds;
      // at 200 percent a swing lasts 0.25 seconds and the hits come at 0.125, 0.375 and 0.625. One
      // frame early or three late is accepted.
      const float at = (static_cast<float>(k) + 0.5f) * swing;
      EXPECT_GE(hits[k], at - kFrame) << c.percent << " hit " << k;
      EXPECT_LE(hits[k], at + 3 * kFrame) << c.percent << " hit " << k;
    }
    EXPECT_LE(bladeOnFrames, 3 * 3) << "the blade is on only from a swing to its hit";
    EXPECT_EQ(w->currentStack, 4);
    EXPECT_FALSE(w->harvesting);
    EXPECT_FALSE(harvest_test::SwingAnimation(w));
    EXPECT_FALSE(harvest_test::BladeOn(w));
  }
}

}  // namespace
