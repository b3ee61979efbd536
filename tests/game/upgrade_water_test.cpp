// The cloud and water upgrades: start-up from the records, the three purchases, the button rules
// and buying through the flask's zone.
#include <gtest/gtest.h>

#include <memory>

#include "game/economy_fixture.h"

using economy_testing::EconomyOptions;
using economy_testing::EconomyScene;

namespace {

// Checks that the three water records drive the cloud and the flask, both at start-up and when a
// level is bought. A test starts a scene from editor records or a prepared save, presses row
// buttons or calls the zone's purchase, then compares live values with the record in the store.
// Start runs no frame, so tests that press a button first run one to let the per-frame button
// rules act. Starting again in the same test stands for a relaunch.
struct WaterUpgradeTest : ::testing::Test {
  std::unique_ptr<EconomyScene> scene;
  void Start(EconomyOptions o = {}) {
    scene.reset();  // one engine at a time
    scene = std::make_unique<EconomyScene>(std::move(o));
    scene->Start();
  }
  WaterFlaskUpgradeSystem& Water() const { return *scene->water; }
  // The player record as it was last written to the store.
  Velbrook::PlayerData Stored() const { return Velbrook::SaveExtension::Load("saveKey", Velbrook::PlayerData{}); }
  // Presses a button the way a tap does: only when it is pressable this frame.
  void Press(const economy_testing::Row& row) { row.button->Press(); }
};

TEST_F(WaterUpgradeTest, TheFirstStartCopiesTheRecordsSavesThemAndAppliesTheirLevels) {
  struct Case {
    int cloud, gain, amount;
    float capacity, perTick, flask;
  } cases[] = {
      {1, 1, 1, 5, 0.15f, 7},
      {2, 2, 2, 7, 0.25f, 10},
      {3, 5, 4, 9, 0.55f, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levels " << c.cloud << ", " << c.gain << ", " << c.amount);
    Start({.cloud = {100, c.cloud, 10, 1.2f}, .gain = {50, c.gain, 10, 1.5f}, .amount = {60, c.amount, 10, 1.5f}});
    auto& p = scene->Player();
    EXPECT_TRUE(p.InitWaterUpgrades);
    // Pointers are compared, not values: the player and the upgrade hold the same object, so a
    // level bought through the upgrade is already in the data that gets saved.
    EXPECT_EQ(p.cloudSpaceUpgradeData, Water().cloudSpaceUpgrade.upgradeData) << "one shared record";
    EXPECT_EQ(p.waterGainUpgradeData, Water().waterGainUpgrade.upgradeData);
    EXPECT_EQ(p.waterAmountUpgradeData, Water().waterAmountUpgrade.upgradeData);
    const Velbrook::PlayerData stored = Stored();
    // A missing record would be a null pointer, so the test stops here before reading through it.
    ASSERT_TRUE(stored.cloudSpaceUpgradeData);
    EXPECT_EQ(stored.cloudSpaceUpgradeData->level, c.cloud) << "saved at the first start";
    EXPECT_TRUE(stored.InitWaterUpgrades);

    EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, c.capacity);
    EXPECT_NEAR(scene->Flask()->amountInOneRefill, c.perTick, 1e-6f);
    EXPECT_FLOAT_EQ(scene->Flask()->maximumCapacity, c.flask);
    EXPECT_EQ(scene->Cloud()->WaterAmount(), 0.0f) << "the load is left as it was";
    EXPECT_EQ(scene->flaskZonePrice->text(), "100");
    EXPECT_EQ(scene->Game().WaterFlaskUpgradeZone, scene->flaskZone);
    EXPECT_EQ(scene->flaskZone->upgradeSystem, &Water());
    // Stops the test on a wrong size, because the lines below index the list.
    ASSERT_EQ(Water().upgrades.size(), 3u);
    EXPECT_EQ(Water().upgrades[0], &Water().cloudSpaceUpgrade);
    EXPECT_EQ(Water().upgrades[1], &Water().waterGainUpgrade);
    EXPECT_EQ(Water().upgrades[2], &Water().waterAmountUpgrade);
  }
}

TEST_F(WaterUpgradeTest, ARelaunchTakesTheSavedRecordsNotTheEditorsOnes) {
  // The saved function edits the player record the scene starts from. With InitWaterUpgrades set,
  // its records win: price 333 and level 4 replace the editor's 100 and level 1, and the capacity
  // becomes 2 x 4 + 3 = 11.
  Start({.cloud = {100, 1, 10, 1.2f}, .saved = [](Velbrook::PlayerData& p) {
           p.InitWaterUpgrades = true;
           p.cloudSpaceUpgradeData = std::make_shared<UpgradeData>(UpgradeData{333, 4, 10, 1.2f});
           p.waterGainUpgradeData = std::make_shared<UpgradeData>(UpgradeData{50, 3, 10, 1.5f});
           p.waterAmountUpgradeData = std::make_shared<UpgradeData>(UpgradeData{60, 2, 10, 1.5f});
           p.Money = 500;
         }});
  EXPECT_EQ(Water().cloudSpaceUpgrade.upgradeData->upgradeCost, 333);
  EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, 11);
  EXPECT_NEAR(scene->Flask()->amountInOneRefill, 0.35f, 1e-6f);
  EXPECT_FLOAT_EQ(scene->Flask()->maximumCapacity, 10);
  EXPECT_EQ(scene->flaskZonePrice->text(), "333");
  EXPECT_EQ(scene->cloudRow.level->text(), "LVL 4");
}

TEST_F(WaterUpgradeTest, OnlyTheFirstStartSavesForTheWaterRecords) {
  // Two launches that differ only in whether the water records were stored before.
  auto workerRecords = [](Velbrook::PlayerData& p) {
    // Both launches store the worker records, so the workers' own first-start save cannot differ
    // between them and hide the one being counted.
    p.InitWorkerUpgrades = true;
    p.countUpgradeData = std::make_shared<UpgradeData>(UpgradeData{80, 0, 10, 1.5f});
    p.efficentUpgradeData = std::make_shared<UpgradeData>(UpgradeData{70, 1, 10, 1.5f});
    p.stackUpgradeData = std::make_shared<UpgradeData>(UpgradeData{90, 1, 10, 1.5f});
  };
  Start({.saved = workerRecords});
  // Copied to a local because the next Start destroys this scene and its counter.
  const int firstStartSaves = scene->base.saves;
  EXPECT_TRUE(Stored().InitWaterUpgrades);
  // Takes workerRecords by value, so the stored function does not depend on the local lambda.
  Start({.saved = [workerRecords](Velbrook::PlayerData& p) {
    workerRecords(p);
    p.InitWaterUpgrades = true;
    p.cloudSpaceUpgradeData = std::make_shared<UpgradeData>(UpgradeData{100, 1, 10, 1.2f});
    p.waterGainUpgradeData = std::make_shared<UpgradeData>(UpgradeData{50, 1, 10, 1.5f});
    p.waterAmountUpgradeData = std::make_shared<UpgradeData>(UpgradeData{60, 1, 10, 1.5f});
  }});
  EXPECT_EQ(firstStartSaves - scene->base.saves, 1) << "one save, at the first start only";
}

// The flag alone is not trusted: where a record is null, the editor's one is used and shared with
// the player as on a first start. Level 2 from the editor gives a capacity of 2 x 2 + 3 = 7.
TEST_F(WaterUpgradeTest, AStoredFlagWithoutItsRecordFallsBackToTheEditorsRecord) {
  Start({.cloud = {100, 2, 10, 1.2f}, .saved = [](Velbrook::PlayerData& p) {
           p.InitWaterUpgrades = true;  // but no cloud record: a damaged save
           p.waterGainUpgradeData = std::make_shared<UpgradeData>(UpgradeData{50, 1, 10, 1.5f});
           p.waterAmountUpgradeData = std::make_shared<UpgradeData>(UpgradeData{60, 1, 10, 1.5f});
           p.InitWorkerUpgrades = true;  // and no worker records at all
         }});
  EXPECT_EQ(scene->Player().cloudSpaceUpgradeData, Water().cloudSpaceUpgrade.upgradeData);
  EXPECT_EQ(Water().cloudSpaceUpgrade.upgradeData->level, 2);
  EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, 7);
  // The three worker records are absent although their flag is set, so they too must be filled in
  // and shared.
  EXPECT_EQ(scene->Player().countUpgradeData, scene->workers->countUpgrade.upgradeData);
  EXPECT_EQ(scene->Player().stackUpgradeData, scene->workers->stackUpgrade.upgradeData);
  EXPECT_EQ(scene->Player().efficentUpgradeData, scene->workers->efficentUpgrade.upgradeData);
}

// A bigger cloud keeps its fill fraction, not its amount: 3 / 5 = 0.6, and 0.6 x 7 = 4.2.
TEST_F(WaterUpgradeTest, ACloudHoldingThreeOfFiveHoldsFourPointTwoOfSevenAfterAPurchase) {
  Start();
  PlayerComponent* cloud = scene->Cloud();
  cloud->SetWaterAmount(3);
  // Starts at a value no capacity has, so an event that was never sent cannot pass for one sent at
  // 5.
  float capacityWhenAnnounced = -1;
  // Reads the capacity at the moment of the event, which pins the order: subscribers still see the
  // old size.
  Water().cloudSpaceUpgrade.onCloudUpgarded.Subscribe([&] { capacityWhenAnnounced = cloud->WaterCapacityAmount; });
  const auto bursts = cloud->upgradePs->playCount();
  const int saves = scene->base.saves;
  // Lets the per-frame rules set the button from the balance before it is pressed.
  scene->Frames(1);
  Press(scene->cloudRow);
  EXPECT_EQ(capacityWhenAnnounced, 5.0f) << "announced before the cloud grows";
  EXPECT_FLOAT_EQ(cloud->WaterCapacityAmount, 7.0f) << "the capacity of level 2, as a restart gives it";
  EXPECT_FLOAT_EQ(cloud->WaterAmount(), 4.2f) << "the same fill fraction";
  EXPECT_EQ(cloud->upgradePs->playCount(), bursts + 1);
  EXPECT_EQ(Water().cloudSpaceUpgrade.maxWaterInCloud, 7);
  EXPECT_EQ(scene->Player().Money, 900);
  EXPECT_EQ(scene->vibrations, 1);
  EXPECT_EQ(Water().cloudSpaceUpgrade.upgradeData->level, 2);
  EXPECT_EQ(Water().cloudSpaceUpgrade.upgradeData->upgradeCost, 120);
  EXPECT_EQ(scene->Player().cloudSpaceUpgradeData, Water().cloudSpaceUpgrade.upgradeData);
  // Only an increase is required, so the test does not depend on how many saves one purchase
  // makes.
  EXPECT_GT(scene->base.saves, saves);
  EXPECT_EQ(Stored().cloudSpaceUpgradeData->level, 2);
  EXPECT_TRUE(scene->Analytics().DesignIds().empty()) << "a button purchase sends no event";
  EXPECT_EQ(scene->flaskZonePrice->text(), "100") << "the zone keeps the old price";
}

TEST_F(WaterUpgradeTest, FlaskPurchasesAddThreeOfRoomAndOnePerSecondOfRefill) {
  Start();
  scene->Frames(1);
  Press(scene->amountRow);
  EXPECT_FLOAT_EQ(scene->Flask()->maximumCapacity, 10);
  EXPECT_EQ(Water().waterAmountUpgrade.maxWaterInFlask, 10);
  EXPECT_EQ(scene->Player().waterAmountUpgradeData->level, 2);
  // No frame is needed between the presses: after paying 60, the balance of 940 still covers the
  // 50.
  Press(scene->gainRow);
  EXPECT_NEAR(scene->Flask()->amountInOneRefill, 0.25f, 1e-6f);
  // The refill is held per tick and ten ticks make a second, so 0.25 per tick is 2.5 per second.
  EXPECT_NEAR(Water().waterGainUpgrade.gainPerSec, 2.5f, 1e-5f);
  EXPECT_EQ(scene->Player().waterGainUpgradeData->level, 2);
  EXPECT_EQ(scene->Player().Money, 1000 - 60 - 50);
  EXPECT_EQ(Stored().waterGainUpgradeData->level, 2);
}

// The effect of a purchase and the effect computed at start-up must agree for the same level,
// otherwise a relaunch would change what the player paid for.
TEST_F(WaterUpgradeTest, WhatAPurchaseGivesDuringPlayARestartGivesBack) {
  Start();
  scene->Frames(1);
  Press(scene->cloudRow);
  // The second cloud level costs 120; the four purchases come to 100 + 120 + 50 + 60 = 330 of the
  // 1000.
  Press(scene->cloudRow);
  Press(scene->gainRow);
  Press(scene->amountRow);
  const float cloud = scene->Cloud()->WaterCapacityAmount;
  const float refill = scene->Flask()->amountInOneRefill;
  const float flask = scene->Flask()->maximumCapacity;
  EXPECT_FLOAT_EQ(cloud, 9) << "2 x 3 + 3";
  EXPECT_NEAR(refill * 10, 2.5f, 1e-5f);
  EXPECT_FLOAT_EQ(flask, 10);
  // Taken before the next Start, which destroys the scene; the lambda below carries its own copy
  // into the new one.
  const Velbrook::PlayerData stored = Stored();

  Start({.saved = [stored](Velbrook::PlayerData& p) { p = stored; }});
  EXPECT_EQ(Water().cloudSpaceUpgrade.upgradeData->level, 3);
  EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, cloud) << "the cloud bought, not a smaller one";
  // Compared with the value read before the relaunch and not with a constant, so this holds
  // whatever the formula is.
  EXPECT_FLOAT_EQ(scene->Flask()->amountInOneRefill, refill);
  EXPECT_FLOAT_EQ(scene->Flask()->maximumCapacity, flask);
}

// Prices are 100 for the cloud, 50 for the gain and 60 for the amount. A balance equal to the
// price is enough, as 100 and 60 show, and one less is not. During the tutorial the other two
// buttons stay off even with 100000, while the cloud's rule is the same in both states.
TEST_F(WaterUpgradeTest, DuringTheTutorialOnlyTheCloudButtonFollowsTheBalance) {
  struct Case {
    bool tutorialDone;
    int money;
    bool cloud, gain, amount;
  } cases[] = {
      {false, 100000, true, false, false}, {false, 100, true, false, false}, {false, 99, false, false, false},
      {true, 100000, true, true, true},    {true, 60, false, true, true},    {true, 59, false, true, false},
      {true, 49, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tutorial done " << c.tutorialDone << ", money " << c.money);
    Start({.tutorialDone = c.tutorialDone, .money = c.money});
    scene->Frames(1);
    EXPECT_EQ(scene->cloudRow.Pressable(), c.cloud);
    EXPECT_EQ(scene->gainRow.Pressable(), c.gain);
    EXPECT_EQ(scene->amountRow.Pressable(), c.amount);
  }
}

TEST_F(WaterUpgradeTest, TheCloudFingerStaysHiddenOnceTheTutorialIsComplete) {
  Start({.tutorialDone = false});
  scene->Frames(2);
  EXPECT_TRUE(scene->cloudRow.FingerShown());
  // Set on the running game and not at start-up, so the hiding seen here comes from the frame and
  // not from Init.
  scene->Game().completedTutorial = true;
  scene->Frames(1);
  EXPECT_FALSE(scene->cloudRow.FingerShown());
  scene->cloudRow.finger->gameObject()->SetActive(true);
  scene->Frames(1);
  EXPECT_FALSE(scene->cloudRow.FingerShown()) << "hidden again every frame";
}

TEST_F(WaterUpgradeTest, ACloudUpgradeWithoutAFingerIsFineAfterTheTutorial) {
  Start();
  // Destroyed at once and not at the end of the frame, so the next frames already run without it;
  // the row's finger pointer must not be used after this.
  scene->sc.DestroyImmediate(scene->cloudRow.finger->gameObject());
  // With the tutorial done each frame tries to hide the finger, so these frames go through the
  // code that has to cope without one.
  scene->Frames(3);
  Press(scene->cloudRow);
  EXPECT_EQ(Water().cloudSpaceUpgrade.upgradeData->level, 2);
}

TEST_F(WaterUpgradeTest, AtMaxTheButtonsStayDisabledWhateverTheBalance) {
  // All three records stand at 10 of 10, and the default balance of 1000 covers each price, so
  // only the maximum can keep the buttons off.
  Start({.cloud = {100, 10, 10, 1.2f}, .gain = {50, 10, 10, 1.5f}, .amount = {60, 10, 10, 1.5f}});
  EXPECT_EQ(scene->cloudRow.level->text(), "MAX");
  EXPECT_FALSE(scene->cloudRow.Pressable()) << "Init disables a button at the maximum";
  const float capacity = scene->Cloud()->WaterCapacityAmount;
  const float flask = scene->Flask()->maximumCapacity;
  const float perTick = scene->Flask()->amountInOneRefill;
  // Init has already disabled the buttons; the loop shows that the balance rule, which runs each
  // frame, does not turn them back on.
  for (int frame = 0; frame < 3; ++frame) {
    scene->Frames(1);
    EXPECT_FALSE(scene->cloudRow.Pressable()) << "and the frame's rules keep it so";
    EXPECT_FALSE(scene->gainRow.Pressable());
    EXPECT_FALSE(scene->amountRow.Pressable());
    Press(scene->cloudRow);
    Press(scene->gainRow);
    Press(scene->amountRow);
  }
  EXPECT_EQ(scene->Player().Money, 1000) << "nothing paid";
  EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, capacity);
  EXPECT_FLOAT_EQ(scene->Flask()->maximumCapacity, flask);
  EXPECT_FLOAT_EQ(scene->Flask()->amountInOneRefill, perTick);
  for (Upgrade* u : Water().upgrades) EXPECT_EQ(u->upgradeData->level, 10);
}

TEST_F(WaterUpgradeTest, BuyingThroughTheZoneReportsTheLevelPlaysTheBurstAndShowsTheNewPrice) {
  Start();
  const auto bursts = scene->flaskZoneBurst->playCount();
  // Calls the zone's purchase directly, without waiting for the ring. Unlike a press on the row it
  // sends an analytics event, whose id carries the level just reached.
  Water().UpgradeCloudAmount();
  Water().UpgradeCloudAmount();
  EXPECT_EQ(scene->Analytics().DesignIds(),
            (std::vector<std::string>{"upgrade_cloud_capacity_lvl2", "upgrade_cloud_capacity_lvl3"}));
  EXPECT_EQ(scene->flaskZoneBurst->playCount(), bursts + 2);
  // Two purchases take the price from 100 to 120 and then 144, and this path refreshes the zone's
  // label as well as the row's.
  EXPECT_EQ(scene->flaskZonePrice->text(), "144");
  EXPECT_EQ(scene->cloudRow.cost->text(), "144");
  EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, 9) << "the capacity of level 3";
}

}  // namespace
