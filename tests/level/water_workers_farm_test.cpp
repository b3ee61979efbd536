// The water workers on the shipped farm: a game saved before the farm had its zones plays on with
// them, and a relaunch brings back the zones, their workers at their levels and what was paid.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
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
  FarmSession s(Shipped(), [&](platform::MemoryPreferences& p) { p.SetString("saveKey", text); }, true, 2);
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
  FarmSession s(Shipped(), [&](platform::MemoryPreferences& p) { p.SetString("saveKey", save); }, false, 5);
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
    const bool offeredAtStart = views[i] == "hidden" && d.bought == 0 && s.player().totalBoughtGardens >= zones[i]->gardensToOpen;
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

}  // namespace
