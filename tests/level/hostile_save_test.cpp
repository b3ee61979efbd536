// Saved games with values the farm cannot play: every start on the shipped level either repairs
// the record (one log line per kind of repair) or keeps it under the backup key and starts fresh,
// and then plays on without crashing, aborting or overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "platform/log/log.h"
#include "support/farm_session.h"
#include "workers/worker_upgrade_system.h"

using test_support::FarmSession;
using Velbrook::PlayerData;

namespace {

const level::LevelData& Shipped() {
  static const level::LevelData data = level::LoadLevelFile(test_support::ShippedLevelPath());
  return data;
}

// A record as the game saves it after a minute of play on the shipped farm: beds bought and
// watered, upgrade records, bed entries for every bed.
const PlayerData& Played() {
  static const PlayerData record = [] {
    FarmSession run(Shipped());
    run.Seconds(60);
    Velbrook::Bootstrap::SaveGame();
    PlayerData out;
    EXPECT_TRUE(run.Stored(out));
    return out;
  }();
  return record;
}

// A deep copy: the played record's nested records must not be shared with the cases.
PlayerData Copy(const PlayerData& p) {
  PlayerData out;
  std::string text = test_support::SaveText(p);
  std::vector<std::uint8_t> bytes;
  platform::Base64Decode(text, bytes);
  platform::ReadRecord(bytes, out, nullptr);
  return out;
}

std::size_t RepairLines(const platform::LogCapture& log) {
  std::size_t n = 0;
  for (const auto& line : log.Lines())
    if (line.text.find("saved game was repaired") != std::string::npos) ++n;
  return n;
}

TEST(HostileSaveTest, TheBaseRecordIsAPlayedFarm) {
  const PlayerData& p = Played();
  ASSERT_TRUE(p.GardenBedDatas);
  std::size_t beds = 0;
  for (const auto& f : Shipped().fields) beds += f.beds.size();
  EXPECT_EQ(p.GardenBedDatas->size(), beds);
  EXPECT_GE(beds, 26u);
  EXPECT_GE(p.totalBoughtGardens, 2);
  ASSERT_TRUE(p.countUpgradeData);
}

TEST(HostileSaveTest, ARecordTheGameWroteItselfNeedsNoRepair) {
  const std::string text = test_support::SaveText(Played());
  platform::LogCapture log;
  FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", text); });
  run.Seconds(1);
  EXPECT_EQ(RepairLines(log), 0u);
  EXPECT_EQ(run.player().Money, Played().Money);
}

TEST(HostileSaveTest, ANullBedEntryStartsThatBedFresh) {
  PlayerData p = Copy(Played());
  (*p.GardenBedDatas)[0] = nullptr;  // the first bed, bought in the played record
  (*p.GardenBedDatas)[3] = nullptr;
  platform::LogCapture log;
  FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", test_support::SaveText(p)); });
  run.Seconds(20);
  EXPECT_EQ(RepairLines(log), 1u) << "one line for the one kind of repair";
  EXPECT_TRUE(log.Contains("empty garden bed entries"));
  for (const auto& e : *run.player().GardenBedDatas) EXPECT_TRUE(e);
  EXPECT_FALSE(run.prefs.HasKey("saveKey.damaged")) << "a repaired record is not damaged";
}

TEST(HostileSaveTest, BedIndicesOutOfPlaceAreRenumberedAndTheBedsCanBeBought) {
  PlayerData p = Copy(Played());
  p.Money = 5000;
  // Beds still for sale, numbered outside the list (and one inside it, but not its own place).
  int changed = 0;
  for (std::size_t i = 0; i < p.GardenBedDatas->size() && changed < 3; ++i) {
    GardenBedData& e = *(*p.GardenBedDatas)[i];
    if (e.IsBought) continue;
    e.Index = changed == 0 ? 999 : changed == 1 ? -7 : INT_MAX;
    ++changed;
  }
  ASSERT_EQ(changed, 3);
  (*p.GardenBedDatas)[0]->Index = 1;
  platform::LogCapture log;
  FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", test_support::SaveText(p)); });
  run.Seconds(40);  // the autopilot buys what it can pay
  EXPECT_EQ(RepairLines(log), 1u);
  EXPECT_TRUE(log.Contains("renumbered"));
  const auto& beds = run.game().GardenBedComponents;
  for (std::size_t i = 0; i < beds.size(); ++i) EXPECT_EQ(beds[i]->GardenBedData->Index, static_cast<int>(i));
  EXPECT_GT(run.player().totalBoughtGardens, Played().totalBoughtGardens) << "beds were bought after the repair";
}

TEST(HostileSaveTest, UpgradeLevelsOutsideTheirRangeAreBroughtBackIn) {
  PlayerData p = Copy(Played());
  p.countUpgradeData->level = 65535;  // would hire 65,535 workers
  p.stackUpgradeData->level = -3;
  p.efficentUpgradeData->maxLevel = INT_MAX;
  p.efficentUpgradeData->level = INT_MAX;
  p.cloudSpaceUpgradeData->upgradeCost = -50;
  p.waterGainUpgradeData->upgradeIncreaseRate = std::numeric_limits<float>::quiet_NaN();
  platform::LogCapture log;
  FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", test_support::SaveText(p)); });
  run.Seconds(5);
  const level::WorkersDef& w = Shipped().workers;
  EXPECT_EQ(run.player().countUpgradeData->level, w.count.maxLevel);
  EXPECT_LE(static_cast<int>(run.game().Workers.size()), w.count.maxLevel + 1);
  EXPECT_EQ(run.player().stackUpgradeData->level, 0);
  EXPECT_EQ(run.player().efficentUpgradeData->maxLevel, w.efficiency.maxLevel);
  EXPECT_EQ(run.player().efficentUpgradeData->level, w.efficiency.maxLevel);
  EXPECT_GE(run.player().cloudSpaceUpgradeData->upgradeCost, 0);
  EXPECT_FLOAT_EQ(run.player().waterGainUpgradeData->upgradeIncreaseRate,
                  Shipped().flaskUpgrades.gain.upgradeIncreaseRate);
  EXPECT_GE(RepairLines(log), 3u);
}

TEST(HostileSaveTest, NegativeMoneyAndCountsAreRepairedOnceEach) {
  PlayerData p = Copy(Played());
  p.Money = -100;
  p.SessionCounter = -4;
  p.cultureFieldsCount = -7;
  (*p.GardenBedDatas)[1]->CurrentSpendMoney = INT_MIN;
  (*p.GardenBedDatas)[2]->WaterTime = -std::numeric_limits<float>::infinity();
  platform::LogCapture log;
  FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", test_support::SaveText(p)); });
  run.Seconds(2);
  EXPECT_GE(run.player().Money, 0);
  EXPECT_GE(run.player().SessionCounter, 1);
  EXPECT_GE(run.player().cultureFieldsCount, 0);
  EXPECT_GE((*run.player().GardenBedDatas)[1]->CurrentSpendMoney, 0);
  EXPECT_TRUE(log.Contains("negative money"));
  EXPECT_TRUE(log.Contains("payments"));
  EXPECT_TRUE(log.Contains("watering times"));
  EXPECT_TRUE(log.Contains("counts"));
  EXPECT_EQ(RepairLines(log), 4u) << "one line per kind";
}

// Values at the edge of the int range: sums and price rises saturate instead of wrapping (an
// AddressSanitizer + UndefinedBehaviorSanitizer build stops at any signed overflow here).
TEST(HostileSaveTest, ValuesNearTheIntLimitsPlayWithoutWrapping) {
  PlayerData p = Copy(Played());
  p.Money = INT_MAX - 3;
  p.SessionCounter = INT_MAX;
  p.cultureFieldsCount = static_cast<int>(Shipped().fields.size());
  for (auto& u : {p.countUpgradeData, p.efficentUpgradeData, p.stackUpgradeData, p.cloudSpaceUpgradeData,
                  p.waterAmountUpgradeData, p.waterGainUpgradeData}) {
    ASSERT_TRUE(u);
    u->upgradeCost = INT_MAX - 1;
    u->upgradeIncreaseRate = 100;
  }
  for (auto& e : *p.GardenBedDatas) e->CurrentSpendMoney = INT_MAX - 1;
  FarmSession run(Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", test_support::SaveText(p)); });
  run.Seconds(60);
  EXPECT_GE(run.player().Money, 0) << "the balance never wraps below 0";
  EXPECT_GE(run.player().SessionCounter, 0);
  for (auto& u : {run.player().countUpgradeData, run.player().cloudSpaceUpgradeData}) EXPECT_GE(u->upgradeCost, 0);
  for (GardenBedComponent* bed : run.game().GardenBedComponents) EXPECT_GE(bed->GardenBedData->Cost, 0);
}

TEST(HostileSaveTest, AMoneyBalanceAtTheTopStaysThereWhenMoneyComesIn) {
  PlayerData p = Copy(Played());
  p.Money = INT_MAX;
  FarmSession run(
      Shipped(), [&](auto& prefs) { prefs.SetString("saveKey", test_support::SaveText(p)); }, false);
  run.Seconds(0.1);
  platform::Signals::Get<GetMoneySignal>().Dispatch(500);
  EXPECT_EQ(run.player().Money, INT_MAX);
  platform::Signals::Get<SpendMoneySignal>().Dispatch(INT_MIN);
  EXPECT_EQ(run.player().Money, INT_MAX);
}

}  // namespace
