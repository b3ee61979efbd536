#include <gtest/gtest.h>

#include "framework/data/save_extension.h"
#include "framework/framework_fixture.h"
#include "platform/serialization/base64.h"
#include "platform/serialization/record_io.h"

using namespace Velbrook;
using testing_support::FrameworkScene;

namespace {

PlayerData FullRecord() {
  PlayerData p;
  p.Money = 1234;
  p.SessionCounter = 7;
  p.VibrationsEnabled = false;
  p.countUpgradeData = std::make_shared<UpgradeData>(UpgradeData{100, 3, 10, 1.2f});
  p.cloudSpaceUpgradeData = std::make_shared<UpgradeData>(UpgradeData{50, 1, 5, 1.5f});
  p.GardenBedDatas.emplace();
  for (int i = 0; i < 3; ++i) {
    auto bed = std::make_shared<GardenBedData>();
    bed->Index = i;
    bed->Cost = 50 + i;
    bed->WaterTime = 0.25f * static_cast<float>(i);
    bed->IsBought = i != 1;
    p.GardenBedDatas->push_back(bed);
  }
  p.boughtGardens = std::vector<int>{1, 3};
  p.waterWorkerZoneData = std::vector<std::shared_ptr<WaterWorkerZoneData>>{};  // present but empty
  return p;
}

TEST(SaveTest, AFreshRecordHasTheDefaults) {
  PlayerData p;
  EXPECT_EQ(p.Money, 25);
  EXPECT_TRUE(p.VibrationsEnabled);
  EXPECT_EQ(p.WorkersAttackSpeedPercent, 100);
  EXPECT_FALSE(p.GardenBedDatas.has_value());
  EXPECT_FALSE(p.boughtGardens.has_value());
  EXPECT_EQ(p.countUpgradeData, nullptr);
}

TEST(SaveTest, ARecordSavedAndLoadedAgainIsEqualFieldByField) {
  platform::MemoryPreferences prefs;
  platform::Preferences::SetCurrent(&prefs);
  PlayerData saved = FullRecord();
  SaveExtension::Save(saved, "saveKey");
  PlayerData loaded;
  EXPECT_EQ(SaveExtension::TryLoad("saveKey", loaded, nullptr), SaveExtension::LoadStatus::Loaded);
  EXPECT_EQ(platform::FirstDifference(saved, loaded), "");
  EXPECT_TRUE(loaded.waterWorkerZoneData.has_value()) << "an empty array is not an absent one";
  EXPECT_FALSE(loaded.efficentUpgradeData) << "an absent record stays absent";
  // Saving twice in a row stores the same text twice.
  std::string first = prefs.GetString("saveKey");
  SaveExtension::Save(saved, "saveKey");
  EXPECT_EQ(prefs.GetString("saveKey"), first);
  platform::Preferences::SetCurrent(nullptr);
}

TEST(SaveTest, EverySaveEventWritesTheWholeRecordAsBase64) {
  FrameworkScene s;
  s.State(GameStateID::Game);
  s.Start();
  Bootstrap::Instance->PlayerData()->Money = 99;
  Bootstrap::SaveGame();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(platform::Base64Decode(s.prefs.GetString("saveKey"), bytes));
  PlayerData back;
  ASSERT_TRUE(platform::ReadRecord(bytes, back, nullptr));
  EXPECT_EQ(back.Money, 99);
}

TEST(SaveTest, ADamagedSaveIsKeptUnderABackupKeyAndTheGameStartsFresh) {
  struct Case {
    const char* name;
    std::string stored;
  };
  std::string notARecord;
  platform::Base64Encode(reinterpret_cast<const std::uint8_t*>("\xff\x00garbage"), 9, notARecord);
  // A value nested 100,000 deep (the reader would overflow the stack on it).
  std::vector<std::uint8_t> deepBytes = {0xA1, 0x65, 'M', 'o', 'n', 'e', 'y'};
  deepBytes.insert(deepBytes.end(), 100000, 0x81);
  deepBytes.push_back(0x00);
  std::string deep;
  platform::Base64Encode(deepBytes.data(), deepBytes.size(), deep);
  for (const Case& c : {Case{"not base64", "%%%not base64%%%"}, Case{"not a record", notARecord},
                        Case{"nested too deep", deep}}) {
    SCOPED_TRACE(c.name);
    platform::LogCapture capture;
    FrameworkScene s;
    s.prefs.SetString("saveKey", c.stored);
    s.prefs.SetString("saveKey.damaged", "an older backup");
    s.State(GameStateID::Game);
    s.Start();
    EXPECT_EQ(Bootstrap::Instance->PlayerData()->Money, 25) << "fresh record";
    EXPECT_EQ(s.prefs.GetString("saveKey.damaged.2"), c.stored) << "nothing is lost";
    EXPECT_EQ(s.prefs.GetString("saveKey.damaged"), "an older backup");
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "saveKey.damaged.2"));
    // The next save replaces the damaged text with a readable record.
    Bootstrap::SaveGame();
    PlayerData back;
    EXPECT_EQ(SaveExtension::TryLoad("saveKey", back, nullptr), SaveExtension::LoadStatus::Loaded);
  }
}

TEST(SaveTest, TheRecordIsLoadedOnceBeforeInjectionAndSharedByAllSystems) {
  platform::MemoryPreferences seed;
  platform::Preferences::SetCurrent(&seed);
  PlayerData stored = FullRecord();
  SaveExtension::Save(stored, "saveKey");
  std::string text = seed.GetString("saveKey");
  FrameworkScene s;
  s.prefs.SetString("saveKey", text);
  auto& game = s.State(GameStateID::Game);
  auto& sys = s.System<testing_support::Recorder<1>>(game);
  s.Start();
  ASSERT_EQ(sys.player, Bootstrap::Instance->PlayerData());
  EXPECT_EQ(sys.player->Money, 1234);
  EXPECT_EQ(platform::FirstDifference(stored, *sys.player), "");
}

}  // namespace
