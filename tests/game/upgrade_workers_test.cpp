// Hiring workers and the three worker upgrades: start-up and restore, spawning around the zone,
// the button rules with their tutorial limits, purchases and their analytics.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/economy_fixture.h"
#include "garden/plant_block.h"

using economy_testing::EconomyOptions;
using economy_testing::EconomyScene;
using economy_testing::Row;

namespace {

// Read from the animations and not from the worker's percent field, so the tests see that the
// percentage was passed on: 120 percent is a factor of 1.2.
float AttackSpeed(const WorkerComponent* w) { return w->animations.GetAttackAnimationSpeed(); }

// Start builds a farm from the options and runs it for one frame, Press buys through a row's
// button, and SavedLevels fills the player data as an earlier session would have left it. The
// tests then compare the workers, the records, the stored save and the analytics. bought counts
// onWorkerBought since the latest Start.
struct WorkerUpgradeTest : ::testing::Test {
  std::unique_ptr<EconomyScene> scene;
  int bought = 0;
  void Start(EconomyOptions o = {}) {
    scene.reset();  // one engine at a time
    bought = 0;
    scene = std::make_unique<EconomyScene>(std::move(o));
    // Subscribed before the scene starts, because workers restored at start-up raise the signal
    // too and have to be counted.
    scene->workers->onWorkerBought.Subscribe([this] { ++bought; });
    scene->Start();
    scene->Frames(1);
  }
  WorkerUpgradeSystem& Hiring() const { return *scene->workers; }
  // Presses a row's button with the panel open, as the player does.
  void Press(const Row& row) {
    // Opened again for every press, since a purchase can close the panel, as the first hire of the
    // tutorial does.
    scene->panel->SetActive(true);
    row.button->Press();
    scene->Frames(1);
  }
  // Sets the flag that marks the records as present, then one record for each upgrade: prices 80,
  // 70 and 90, a maximum of 10 and a factor of 1.5. It also sets the money to 1000, so a test that
  // wants another balance must set it after this call.
  static void SavedLevels(Velbrook::PlayerData& p, int count, int efficiency, int stack) {
    p.InitWorkerUpgrades = true;
    p.countUpgradeData = std::make_shared<UpgradeData>(UpgradeData{80, count, 10, 1.5f});
    p.efficentUpgradeData = std::make_shared<UpgradeData>(UpgradeData{70, efficiency, 10, 1.5f});
    p.stackUpgradeData = std::make_shared<UpgradeData>(UpgradeData{90, stack, 10, 1.5f});
    p.Money = 1000;
  }
};

// The player data and the upgrades must hold the same record objects, not equal copies: the
// comparisons are between shared pointers. A purchase changes the upgrade's record, and this
// sharing is how the new level reaches the data that gets saved.
TEST_F(WorkerUpgradeTest, AFirstLaunchAtCountLevelZeroHiresNobodyAndStoresTheRecords) {
  Start({.tutorialDone = false});
  EXPECT_TRUE(scene->Workers().empty());
  EXPECT_EQ(bought, 0);
  auto& p = scene->Player();
  EXPECT_TRUE(p.InitWorkerUpgrades);
  EXPECT_EQ(p.countUpgradeData, Hiring().countUpgrade.upgradeData);
  EXPECT_EQ(p.efficentUpgradeData, Hiring().efficentUpgrade.upgradeData);
  EXPECT_EQ(p.stackUpgradeData, Hiring().stackUpgrade.upgradeData);
  // Read back through the save, which shows that the first launch wrote the records out and did
  // not just keep them in memory.
  const auto stored = Velbrook::SaveExtension::Load("saveKey", Velbrook::PlayerData{});
  ASSERT_TRUE(stored.countUpgradeData);
  EXPECT_EQ(stored.countUpgradeData->level, 0);
  EXPECT_EQ(scene->Game().WorkersZoneComponent, scene->workersZone);
  ASSERT_EQ(Hiring().upgrades.size(), 3u);
  EXPECT_EQ(Hiring().upgrades[0], &Hiring().countUpgrade);
  EXPECT_EQ(Hiring().upgrades[1], &Hiring().efficentUpgrade);
  EXPECT_EQ(Hiring().upgrades[2], &Hiring().stackUpgrade);
  EXPECT_EQ(Hiring().countUpgrade.analyticsName, "upgrade_worker_quantity_lvl");
  EXPECT_EQ(Hiring().efficentUpgrade.analyticsName, "upgrade_worker_efficiency_lvl");
  EXPECT_EQ(Hiring().stackUpgrade.analyticsName, "upgrade_worker_capacity_lvl");
}

// The balance of 100000 rules out the price as a reason, so the disabled buttons come from the
// tutorial alone. After one hire the count button goes off as well, and all three come on within a
// frame of the tutorial ending.
TEST_F(WorkerUpgradeTest, DuringTheTutorialOnlyTheFirstHireCanBeBoughtAndItClosesThePanel) {
  Start({.tutorialDone = false, .money = 100000});
  EXPECT_TRUE(scene->countRow.Pressable());
  EXPECT_FALSE(scene->efficiencyRow.Pressable()) << "however much money there is";
  EXPECT_FALSE(scene->stackRow.Pressable());

  scene->Game().inputSystem->workerUpgradesPanel->SetActive(true);
  // Input is switched off as it would be under an open panel, so the check below can see the
  // purchase switch it on again.
  InputSystem::Disable();
  Press(scene->countRow);
  EXPECT_EQ(scene->Workers().size(), 1u);
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(scene->panel->activeSelf()) << "the panel closes";
  EXPECT_FALSE(InputSystem::disabled) << "and the joystick comes back";
  EXPECT_TRUE(scene->Analytics().DesignIds().empty()) << "no analytics during the tutorial";

  scene->Frames(2);
  EXPECT_FALSE(scene->countRow.Pressable()) << "one hire only until the tutorial ends";
  scene->Game().completedTutorial = true;
  scene->Frames(1);
  EXPECT_TRUE(scene->countRow.Pressable());
  EXPECT_TRUE(scene->efficiencyRow.Pressable());
  EXPECT_TRUE(scene->stackRow.Pressable());
}

// The number of workers is not saved as such: it follows from the count level, so level 3 means
// three spawns at start-up. Each spawned worker takes its speed and stack from the other two
// levels.
TEST_F(WorkerUpgradeTest, ARestartAtCountLevelThreeHiresThreeWorkersAroundTheZone) {
  Start({.saved = [](Velbrook::PlayerData& p) { SavedLevels(p, 3, 2, 4); }});
  const auto hired = scene->Workers();
  ASSERT_EQ(hired.size(), 3u);
  EXPECT_EQ(bought, 3) << "onWorkerBought for every restored worker";
  EXPECT_EQ(Hiring().countUpgrade.workersCount, 3);
  const platform::Vector3 centre = scene->workersZone->transform().position();
  for (std::size_t i = 0; i < hired.size(); ++i) {
    WorkerComponent* w = hired[i];
    // Each at its own home behind the zone's icon, within the small random offset of it.
    const platform::Vector3 d = w->spawnPos - centre;
    // Zero for the last two arguments gives the home itself, without the random offset. The index
    // is the order of hiring.
    const platform::Vector3 home = WorkerUpgradeSystem::HomeOffset(static_cast<int>(i), 0, 0);
    EXPECT_LE(std::abs(d.x - home.x), WorkerUpgradeSystem::kSpawnJitter + 1e-4f);
    EXPECT_LE(std::abs(d.z - home.z), WorkerUpgradeSystem::kSpawnJitter + 1e-4f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(w->attackSpeedPercent, 120) << "80 + 20 x 2";
    EXPECT_FLOAT_EQ(AttackSpeed(w), 1.2f);
    EXPECT_EQ(w->maxStack, 16) << "4 x 4";
    EXPECT_EQ(w->sellPoint, scene->sellPoint);
  }
  EXPECT_NE(hired[0]->spawnPos, hired[1]->spawnPos) << "each at its own place";

  // A new worker stands turned half way round about the vertical axis until it walks.
  Hiring().SpawnWorker();
  // SpawnWorker adds to the end of the list and raises onWorkerBought, though nothing was paid.
  WorkerComponent* fresh = scene->Workers().back();
  EXPECT_LT(platform::Quaternion::Angle(fresh->transform().rotation(), platform::Quaternion::Euler(0, -180, 0)), 0.01f);
  EXPECT_EQ(bought, 4);
}

// Count level 2 means two workers in all. The one placed in the scene counts as the first, so one
// is spawned, and adopting raises no onWorkerBought. The adopted worker must still be given the
// saved values, or it would keep those it was placed with.
TEST_F(WorkerUpgradeTest, AWorkerAlreadyInTheSceneIsAdoptedWithTheSavedLevelsValues) {
  Start({.workerInScene = true, .saved = [](Velbrook::PlayerData& p) { SavedLevels(p, 2, 3, 2); }});
  const auto hired = scene->Workers();
  ASSERT_EQ(hired.size(), 2u);
  EXPECT_EQ(hired[0], scene->placedWorker);
  EXPECT_EQ(bought, 1) << "only the missing worker is spawned";
  for (WorkerComponent* w : hired) {
    EXPECT_EQ(w->attackSpeedPercent, 140) << "80 + 20 x 3, like the hired one";
    EXPECT_FLOAT_EQ(AttackSpeed(w), 1.4f);
    EXPECT_EQ(w->maxStack, 8) << "4 x 2: the adopted worker can harvest";
  }
}

// The saved 40 is replaced at start-up even with no worker on the farm. Efficiency level 1 gives
// the same figure, 80 + 20 x 1 = 100.
TEST_F(WorkerUpgradeTest, ASlowSavedAttackSpeedIsRaisedToOneHundredPercent) {
  Start({.saved = [](Velbrook::PlayerData& p) {
    SavedLevels(p, 0, 1, 1);
    p.WorkersAttackSpeedPercent = 40;
  }});
  EXPECT_EQ(scene->Player().WorkersAttackSpeedPercent, 100);
}

// The upgrade reaches every worker already hired, not just later ones: level 2 gives 80 + 20 x 2 =
// 120.
TEST_F(WorkerUpgradeTest, BuyingEfficiencyWithFourWorkersSpeedsUpAllFour) {
  Start({.saved = [](Velbrook::PlayerData& p) { SavedLevels(p, 4, 1, 1); }});
  const auto hired = scene->Workers();
  ASSERT_EQ(hired.size(), 4u);
  std::vector<std::uint32_t> bursts;
  // Counted before the purchase, so that the check is for exactly one more burst, whatever was
  // played at start-up.
  for (WorkerComponent* w : hired) bursts.push_back(w->upgradePs->playCount());
  Press(scene->efficiencyRow);
  for (std::size_t i = 0; i < hired.size(); ++i) {
    EXPECT_EQ(hired[i]->upgradePs->playCount(), bursts[i] + 1) << "worker " << i;
    EXPECT_EQ(hired[i]->attackSpeedPercent, 120);
    EXPECT_FLOAT_EQ(AttackSpeed(hired[i]), 1.2f);
  }
  EXPECT_EQ(Hiring().efficentUpgrade.upgradeData->level, 2);
  EXPECT_EQ(scene->Player().Money, 1000 - 70);
  EXPECT_EQ(scene->Analytics().DesignIds(), std::vector<std::string>{"upgrade_worker_efficiency_lvl2"});
}

// The ids come in the order of buying and carry the level after the purchase, 2 to 3 and 1 to 2.
// The worker hired second never saw the capacity purchase happen, yet it must start with the
// raised stack of 12.
TEST_F(WorkerUpgradeTest, PurchasesSendTheirAnalyticsWithTheNewLevelAndSaveTheRecord) {
  Start({.saved = [](Velbrook::PlayerData& p) { SavedLevels(p, 1, 1, 2); }});
  Press(scene->stackRow);
  Press(scene->countRow);
  EXPECT_EQ(scene->Analytics().DesignIds(),
            (std::vector<std::string>{"upgrade_worker_capacity_lvl3", "upgrade_worker_quantity_lvl2"}));
  for (WorkerComponent* w : scene->Workers()) EXPECT_EQ(w->maxStack, 12) << "4 x 3";
  EXPECT_EQ(scene->Workers().size(), 2u);
  const auto stored = Velbrook::SaveExtension::Load("saveKey", Velbrook::PlayerData{});
  EXPECT_EQ(stored.stackUpgradeData->level, 3);
  EXPECT_EQ(stored.countUpgradeData->level, 2);
  EXPECT_EQ(stored.Money, 1000 - 90 - 80);
}

// A balance equal to the price is enough and one less is not: 90 allows capacity and 89 does not,
// 80 and 79 do the same for count, 70 and 69 for efficiency. Every case starts a new farm.
TEST_F(WorkerUpgradeTest, AButtonNeedsTheWholePrice) {
  // Prices: count 80, efficiency 70, capacity 90.
  struct Case {
    int money;
    bool count, efficiency, stack;
  } cases[] = {{90, true, true, true},   {89, true, true, false},  {80, true, true, false},
               {79, false, true, false}, {70, false, true, false}, {69, false, false, false}};
  for (const Case& c : cases) {
    Start({.money = c.money});
    EXPECT_EQ(scene->countRow.Pressable(), c.count) << c.money;
    EXPECT_EQ(scene->efficiencyRow.Pressable(), c.efficiency) << c.money;
    EXPECT_EQ(scene->stackRow.Pressable(), c.stack) << c.money;
  }
}

// Level 10 of 10 in all three, with money for any price, so the maximum alone keeps the buttons
// off. Pressing them anyway on three frames must leave workers, values and money as they were.
TEST_F(WorkerUpgradeTest, RestoredAtTheMaximumEveryButtonStaysDisabledWhateverTheBalance) {
  Start({.money = 100000, .saved = [](Velbrook::PlayerData& p) {
           SavedLevels(p, 10, 10, 10);
           // Set after SavedLevels, which puts the balance at 1000.
           p.Money = 100000;
         }});
  ASSERT_EQ(scene->Workers().size(), 10u);
  for (int frame = 0; frame < 3; ++frame) {
    for (const Row* row : {&scene->countRow, &scene->efficiencyRow, &scene->stackRow}) {
      EXPECT_EQ(row->level->text(), "MAX");
      EXPECT_FALSE(row->Pressable()) << "a maxed upgrade cannot be bought again";
    }
    Press(scene->countRow);
    Press(scene->efficiencyRow);
    Press(scene->stackRow);
  }
  const auto hired = scene->Workers();
  EXPECT_EQ(hired.size(), 10u) << "nobody more is hired";
  for (WorkerComponent* w : hired) {
    EXPECT_EQ(w->attackSpeedPercent, 280) << "80 + 20 x 10";
    EXPECT_EQ(w->maxStack, 40);
  }
  EXPECT_EQ(scene->Player().Money, 100000);
}

// The maximum is lowered to 2, which makes the largest stack 4 x 2 = 8, the same as the slots
// given to the backpack. The press that follows must not take it to 12, since the backpack has no
// room for that.
TEST_F(WorkerUpgradeTest, ACapacityAtTheMaximumFitsTheBackpackAndGoesNoFurther) {
  // The backpack has room for exactly the maximum level.
  Start({.money = 100000, .backpackSlots = 8, .saved = [](Velbrook::PlayerData& p) {
           SavedLevels(p, 1, 1, 2);
           p.stackUpgradeData->maxLevel = 2;
           p.Money = 100000;
         }});
  Press(scene->stackRow);
  WorkerComponent* worker = scene->Workers().at(0);
  EXPECT_EQ(worker->maxStack, 8) << "no purchase past the maximum";
  WorkerBackpack* backpack = worker->workerBackpack;
  // Filled up to maxStack. Index 7 is the eighth and last slot, and finding a block there shows
  // that the whole stack fits.
  for (int i = 0; i < worker->maxStack; ++i) {
    auto* block = scene->sc.CreateObject("Block", backpack->gameObject());
    backpack->AddBlock(block);
  }
  EXPECT_EQ(backpack->blocksInside, 8);
  ASSERT_GE(backpack->plantBlocks.size(), 8u);
  EXPECT_NE(backpack->plantBlocks[7], nullptr);
}

// After the tutorial the finger is hidden again on every frame, so showing it by hand lasts only
// until the next one. The per-frame rule and a purchase both have to manage once the finger is
// gone.
TEST_F(WorkerUpgradeTest, TheCountFingerStaysHiddenAfterTheTutorialAndItsAbsenceIsFine) {
  Start({.tutorialDone = false});
  scene->Frames(1);
  EXPECT_TRUE(scene->countRow.FingerShown());
  scene->Game().completedTutorial = true;
  scene->Frames(1);
  EXPECT_FALSE(scene->countRow.FingerShown());
  scene->countRow.finger->gameObject()->SetActive(true);
  scene->Frames(1);
  EXPECT_FALSE(scene->countRow.FingerShown()) << "hidden every frame";
  // Destroyed at once, so the very next frame already runs without it. The row's finger must not
  // be used after this.
  scene->sc.DestroyImmediate(scene->countRow.finger->gameObject());
  scene->Frames(3);  // no finger any more: nothing to hide, nothing breaks
  Press(scene->countRow);
  EXPECT_EQ(scene->Workers().size(), 1u);
}

// Idle workers stand at home side by side, never inside each other, and clear of the zone's
// icon (0.6 from its middle) with their blades (resting up to 0.6 in front of them, towards the
// camera side, -z): the farm's most workers, with the random offsets at their extremes.
TEST(WorkerHomeTest, EveryHomeIsItsOwnAndClearOfTheZonesIcon) {
  const int most = 8;
  // The random offset is given as a factor from -1 to 1 for each axis, so these are its four
  // extreme corners.
  const float corners[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
  for (int a = 0; a < most; ++a) {
    for (const auto& ca : corners) {
      const platform::Vector3 p = WorkerUpgradeSystem::HomeOffset(a, ca[0], ca[1]);
      // The blade reaches 0.6 towards the icon, the icon takes 0.6 from its middle, and 0.25 is
      // kept free between them. The z of a home must therefore be at least 1.45 even with the
      // offset at its worst.
      EXPECT_GE(p.z - 0.6f, 0.6f + 0.25f) << "worker " << a << ": its blade reaches the icon";
      // Starting at a + 1 visits each pair of workers once and never compares a worker with
      // itself. Each pair is tried with all 16 combinations of corners.
      for (int b = a + 1; b < most; ++b)
        for (const auto& cb : corners) {
          const platform::Vector3 q = WorkerUpgradeSystem::HomeOffset(b, cb[0], cb[1]);
          EXPECT_GE(std::hypot(p.x - q.x, p.z - q.z), 0.55f) << "workers " << a << " and " << b << " overlap";
        }
    }
  }
}

}  // namespace
