// SaveRepair on its own: what it changes, what it leaves alone, and its log lines.
#include "framework/data/save_repair.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/log/log.h"
#include "platform/serialization/record_io.h"

using namespace Velbrook;

namespace {

// Limits of a farm with ten beds. The tests read their expected values off these numbers: a count
// upgrade level of 65535 comes down to 8, and a zone's bed countdown goes no lower than -10.
SaveLimits Farm() {
  SaveLimits l;
  l.beds = 10;
  l.countUpgrade = {60, 8, 1.6f};
  return l;
}

// A record that lies wholly within Farm(), so a test that spoils one thing gets only the lines for
// that thing. Each call allocates new beds, upgrades and zones, so two results share nothing.
PlayerData Playable() {
  PlayerData p;
  p.Money = 120;
  p.countUpgradeData = std::make_shared<UpgradeData>(UpgradeData{96, 2, 8, 1.6f});
  p.GardenBedDatas.emplace();
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_shared<GardenBedData>();
    b->Index = i;
    b->CurrentSpendMoney = i;
    b->WaterTime = 0.5f * static_cast<float>(i);
    p.GardenBedDatas->push_back(b);
  }
  // The -2 is deliberate: a countdown may be negative as long as it is not below minus the bed
  // count, here -10, so this zone must pass untouched.
  p.waterWorkerZoneData = std::vector<std::shared_ptr<WaterWorkerZoneData>>{
      std::make_shared<WaterWorkerZoneData>(WaterWorkerZoneData{20, 1, 1, -2, 3})};
  return p;
}

TEST(SaveRepairTest, APlayableRecordIsLeftExactlyAsItIs) {
  PlayerData p = Playable();
  // Built separately instead of copied from p: copied shared pointers would lead to the same
  // records, and a wrong change made through them would show up on both sides and go unnoticed.
  const PlayerData before = Playable();
  platform::LogCapture log;
  EXPECT_TRUE(SaveRepair::Repair(p, Farm()).empty());
  EXPECT_EQ(platform::FirstDifference(p, before), "");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SaveRepairTest, WateringWorkerZonesAreRepairedToo) {
  PlayerData p = Playable();
  p.waterWorkerZoneData->push_back(nullptr);
  // In field order: money -5 becomes 0, worker level 99 drops to the zone's own last level 4,
  // bought 7 becomes 1, and the countdown INT_MIN becomes -10.
  p.waterWorkerZoneData->push_back(std::make_shared<WaterWorkerZoneData>(WaterWorkerZoneData{-5, 99, 7, INT_MIN, 4}));
  platform::LogCapture log;
  const auto lines = SaveRepair::Repair(p, Farm());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("empty watering-worker zone entries"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("watering-worker zone values"), std::string::npos) << lines[1];
  ASSERT_TRUE((*p.waterWorkerZoneData)[1]);
  const WaterWorkerZoneData& z = *(*p.waterWorkerZoneData)[2];
  EXPECT_EQ(z.currentMoney, 0);
  EXPECT_EQ(z.workerLevel, 4);
  EXPECT_EQ(z.bought, 1);
  EXPECT_EQ(z.gardensUntilUpgrade, -10) << "never further below 0 than the farm has beds";
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
}

TEST(SaveRepairTest, AnEmptyZoneEntryBecomesTheZonesStartingRecordAndNoZoneClimbsAboveTheFarmsLastLevel) {
  PlayerData p = Playable();
  p.waterWorkerZoneData->push_back(nullptr);
  p.waterWorkerZoneData->push_back(std::make_shared<WaterWorkerZoneData>(WaterWorkerZoneData{0, 6, 1, 3, 9}));
  SaveLimits limits = Farm();
  limits.waterWorkerZones = 3;
  // Starting records are matched by position: the null at index 1 takes the second one, with last
  // level 5, while the zone at index 2 has its last level 9 cut to 4 by the third, and its worker
  // level 6 follows down to 4.
  limits.waterWorkerZoneStarts = {WaterWorkerZoneData{0, 0, 0, 3, 3}, WaterWorkerZoneData{0, 0, 0, 3, 5},
                                  WaterWorkerZoneData{0, 0, 0, 3, 4}};
  const auto lines = SaveRepair::Repair(p, limits);
  ASSERT_EQ(lines.size(), 2u);
  // Not a fresh record (its last level 0 would count as a worker already at its last level).
  const WaterWorkerZoneData& empty = *(*p.waterWorkerZoneData)[1];
  EXPECT_EQ(empty.maxLevel, 5);
  EXPECT_EQ(empty.bought, 0);
  EXPECT_EQ(empty.workerLevel, 0);
  const WaterWorkerZoneData& high = *(*p.waterWorkerZoneData)[2];
  EXPECT_EQ(high.maxLevel, 4) << "the level file's last level";
  EXPECT_EQ(high.workerLevel, 4);
  EXPECT_EQ((*p.waterWorkerZoneData)[0]->maxLevel, 3) << "within the farm's: left alone";
}

TEST(SaveRepairTest, EachKindOfRepairIsOneLineNamingTheRecords) {
  PlayerData p = Playable();
  p.countUpgradeData->level = 65535;
  // NAN needs its own handling in a repair, since it compares false with every limit and slips
  // through a plain range check. Here it ends as a factor of 1.
  p.cloudSpaceUpgradeData = std::make_shared<UpgradeData>(UpgradeData{-1, -4, 10, NAN});
  for (auto& b : *p.GardenBedDatas) b->CurrentSpendMoney = -1;
  const auto lines = SaveRepair::Repair(p, Farm());
  // Seven values are bad (three payments, two levels, one price, one factor), but they are grouped
  // by kind, so four lines come back, in a fixed order.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("payments towards beds were set to 0 (3 values)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("upgrade levels"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("countUpgradeData, cloudSpaceUpgradeData"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("negative upgrade prices"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("price factors"), std::string::npos) << lines[3];
  EXPECT_EQ(p.countUpgradeData->level, 8);
  EXPECT_EQ(p.cloudSpaceUpgradeData->level, 0);
  EXPECT_EQ(p.cloudSpaceUpgradeData->upgradeCost, 0) << "unknown farm price: 0";
  EXPECT_FLOAT_EQ(p.cloudSpaceUpgradeData->upgradeIncreaseRate, 1.0f);
}

TEST(SaveRepairTest, NegativeMoneyOnHandOrLeftAtTheBarnIsOneRepair) {
  PlayerData p = Playable();
  p.Money = -5;
  p.UncollectedMoney = -40;
  const auto lines = SaveRepair::Repair(p, Farm());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("negative money was set to 0"), std::string::npos) << lines[0];
  EXPECT_EQ(p.Money, 0);
  EXPECT_EQ(p.UncollectedMoney, 0);
}

}  // namespace
