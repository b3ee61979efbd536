// The water workers on the shipped farm: a game saved before the farm had its zones plays on with
// them, a relaunch brings back the zones, their workers at their levels and what was paid, and a
// zone's payment never ends owing coins the player could pay.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "player/player_component.h"
#include "support/farm_session.h"
#include "waterworkers/water_worker_component.h"
#include "waterworkers/water_worker_zone.h"

namespace {

using test_support::FarmSession;

level::LevelData Shipped() { return level::LoadLevelFile(test_support::ShippedLevelPath()); }

// What a player sees of a zone: nothing, the beds to go, the worker for sale, the next level.
std::string View(const WaterWorkerZone* z) {
  auto shown = [](const platform::GameObject* go) { return go->activeInHierarchy(); };
  if (!shown(z->globalView)) return "hidden";
  if (shown(z->closedView)) return "closed";
  if (shown(z->buyView)) return "for sale";
  if (shown(z->upgradeView)) return "upgrade for sale";
  return "empty";
}

int Count(const std::vector<std::string>& ids, const std::string& id) {
  return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// A record the game wrote before it had water worker zones: four minutes of the autopilot, nine
// beds bought, two harvest workers, "waterWorkerZoneData": [] with the bed entries created.
TEST(WaterWorkersFarmTest, AGameSavedBeforeTheZonesGetsTheirStartingRecordsAndPlaysOn) {
  std::ifstream in(std::string(CLOUDACRE_SOURCE_DIR) + "/tests/level/fixtures/save_before_water_workers.txt");
  std::string text;
  in >> text;  // the Base64 text, without the line end
  ASSERT_GT(text.size(), 1000u);
  platform::LogCapture log;
  FarmSession s(
      Shipped(), [&](platform::MemoryPreferences& p) { p.SetString("saveKey", text); }, true, 2);
  s.Frames(1);
  ASSERT_TRUE(s.player().IsInitializedGardenBedDatas);
  EXPECT_EQ(s.player().totalBoughtGardens, 9) << "the beds are restored";
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.text.find("watering-worker zone records") != std::string::npos;
  EXPECT_EQ(lines, 1);
  std::vector<WaterWorkerZone*> zones = s.engine->scene.FindObjectsOfType<WaterWorkerZone>();
  ASSERT_EQ(zones.size(), 3u);
  ASSERT_EQ(s.player().waterWorkerZoneData->size(), 3u);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    EXPECT_EQ((*s.player().waterWorkerZoneData)[i], zones[i]->data);
    EXPECT_EQ(zones[i]->data->bought, 0);
  }
  EXPECT_EQ(View(zones[0]), "for sale") << "nine beds: the first worker is offered";
  EXPECT_EQ(View(zones[1]), "hidden");
  // Playing on: the autopilot buys the first worker and the farm grows.
  s.Seconds(6 * 60);
  EXPECT_EQ(zones[0]->data->bought, 1);
  EXPECT_GE(s.game().WaterWorkers.size(), 1u);
  EXPECT_EQ(Count(s.analytics.DesignIds(), "buy_waterworker_1"), 1);
  EXPECT_GT(s.player().totalBoughtGardens, 9);
  EXPECT_GT(zones[0]->data->workerLevel + zones[1]->data->bought, 0) << "the chain goes on";
  Velbrook::PlayerData stored;
  ASSERT_TRUE(s.Stored(stored));
  EXPECT_EQ(stored.waterWorkerZoneData->size(), 3u) << "the records are saved with the game";
}

TEST(WaterWorkersFarmTest, ARelaunchShowsTheSameZonesWorkerLevelsAndWhatWasPaid) {
  std::string save;
  std::vector<std::string> views;
  std::vector<WaterWorkerZoneData> records;
  std::vector<int> workerLevels;
  {
    FarmSession s(Shipped(), {}, true, 5);
    s.Seconds(12 * 60);
    // Stop in the middle of a zone's payment, as a player may close the game: on the way to the
    // next purchase of a zone, wait until some of it is paid.
    std::vector<WaterWorkerZone*> zones = s.engine->scene.FindObjectsOfType<WaterWorkerZone>();
    for (int i = 0; i < 20 * 60 * 60; ++i) {
      bool paying = false;
      for (WaterWorkerZone* z : zones) paying = paying || (z->data->currentMoney > 0 && z->Remaining() > 20);
      if (paying) break;
      s.Frames(1);
    }
    ASSERT_GE(s.game().WaterWorkers.size(), 1u);
    int paid = 0;
    for (WaterWorkerZone* z : zones) paid += z->data->currentMoney;
    ASSERT_GT(paid, 0) << "a zone is half paid";
    s.Frames(8);  // the payment's next save (ten a second)
    Velbrook::PlayerData stored;
    ASSERT_TRUE(s.Stored(stored));
    for (WaterWorkerZone* z : zones) views.push_back(View(z));
    for (const auto& r : *stored.waterWorkerZoneData) records.push_back(*r);
    for (const auto& w : s.game().WaterWorkers) workerLevels.push_back(w->maxGardensToWaterUpgraded);
    save = s.prefs.GetString("saveKey");
  }
  FarmSession s(
      Shipped(), [&](platform::MemoryPreferences& p) { p.SetString("saveKey", save); }, false, 5);
  s.Frames(1);
  std::vector<WaterWorkerZone*> zones = s.engine->scene.FindObjectsOfType<WaterWorkerZone>();
  ASSERT_EQ(zones.size(), records.size());
  for (std::size_t i = 0; i < zones.size(); ++i) {
    SCOPED_TRACE(i);
    const WaterWorkerZoneData& d = *zones[i]->data;
    EXPECT_EQ(d.currentMoney, records[i].currentMoney);
    EXPECT_EQ(d.workerLevel, records[i].workerLevel);
    EXPECT_EQ(d.bought, records[i].bought);
    EXPECT_EQ(d.gardensUntilUpgrade, records[i].gardensUntilUpgrade);
    // The same display; only a hidden zone with enough beds is offered at once at a start-up.
    const bool offeredAtStart =
        views[i] == "hidden" && d.bought == 0 && s.player().totalBoughtGardens >= zones[i]->gardensToOpen;
    EXPECT_EQ(View(zones[i]), offeredAtStart ? "for sale" : views[i]);
    if (d.currentMoney > 0) {
      const platform::TextLabel* label = d.bought ? zones[i]->upgradeCostText : zones[i]->costText;
      EXPECT_EQ(label->text(), std::to_string(zones[i]->Remaining()));
    }
  }
  std::vector<int> levels;
  for (const auto& w : s.game().WaterWorkers) levels.push_back(w->maxGardensToWaterUpgraded);
  EXPECT_EQ(levels, workerLevels) << "the same workers at the same levels";
}

// The shipped farm with dear zones, a rich player and the built-in player: a payment's schedule
// runs for minutes, long enough for the due times of its coins (a sum in single precision) to
// drift past the schedule's end. However it ends while the cloud is still in the zone, the zone
// has been bought (or levelled): it never stops with coins owed that the player could pay.
TEST(WaterWorkersFarmTest, ADearZonesPaymentNeverEndsOwingCoinsThePlayerCouldPay) {
  platform::Log::SetQuiet(true);
  level::LevelData data = Shipped();
  for (level::WaterWorkerZoneDef& z : data.waterWorkers.zones) z.defaultCost = 54321;
  FarmSession s(data, {}, true, 2);
  s.Frames(1);
  s.player().Money = 100000000;
  std::vector<WaterWorkerZone*> zones = s.engine->scene.FindObjectsOfType<WaterWorkerZone>();
  ASSERT_FALSE(zones.empty());
  struct Payment {
    bool running = false;
    int bought = 0, level = 0;
  };
  std::vector<Payment> payments(zones.size());
  int ended = 0, owing = 0;
  std::string first;
  for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
    s.Frames(1);
    for (std::size_t i = 0; i < zones.size(); ++i) {
      WaterWorkerZone* z = zones[i];
      Payment& p = payments[i];
      const bool running = static_cast<bool>(z->buyCoroutine);
      if (running && !p.running) p = {true, z->data->bought, z->data->workerLevel};
      if (!running && p.running) {
        p.running = false;
        platform::Vector3 d = s.farm.cloud->transform().position() - z->transform().position();
        if (std::abs(d.x) > 1.0f || std::abs(d.z) > 1.0f) continue;  // the cloud flew off: paused
        ++ended;
        const bool done = z->data->bought != p.bought || z->data->workerLevel != p.level;
        if (!done && s.player().Money >= z->Remaining() && owing++ == 0)
          first = "zone " + std::to_string(i) + " stopped with " + std::to_string(z->Remaining()) + " of " +
                  std::to_string(z->cost) + " owed and " + std::to_string(s.player().Money) + " money";
      }
    }
  }
  EXPECT_GE(ended, 3) << "payments of the zones' workers and levels that ran to their end";
  EXPECT_EQ(owing, 0) << first;
  platform::Log::SetQuiet(false);
}

}  // namespace
