// Tests of saving PlayerData: round trips, one write per frame, damaged saves kept aside.
#include <gtest/gtest.h>

#include "framework/data/save_extension.h"
#include "framework/framework_fixture.h"
#include "platform/serialization/base64.h"
#include "platform/serialization/record_io.h"

using namespace Velbrook;
using testing_support::FrameworkScene;

namespace {

// Mixes filled, empty and absent members on purpose, so that a round trip has to keep the three
// apart. The upgrades not set here stay null.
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
    // Only the middle bed is not bought, so a flag that is dropped or shifted to a neighbour shows
    // up in the comparison.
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
  // The lists are optional: a fresh record has no list at all, which is a different state from an
  // empty one.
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
  // Equal text for an equal record lets other tests compare the stored strings to tell whether
  // anything was written.
  SaveExtension::Save(saved, "saveKey");
  EXPECT_EQ(prefs.GetString("saveKey"), first);
  // The store is a local of this test, so it must stop being the current one before it is
  // destroyed.
  platform::Preferences::SetCurrent(nullptr);
}

TEST(SaveTest, EverySaveEventWritesTheWholeRecordAsBase64) {
  FrameworkScene s;
  s.State(GameStateID::Game);
  s.Start();
  Bootstrap::Instance->PlayerData()->Money = 99;
  Bootstrap::SaveGame();
  std::vector<std::uint8_t> bytes;
  // Decodes by hand instead of through TryLoad, so the stored format itself is checked: Base64
  // text around one complete record.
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
  // The length is given by hand because the text holds a zero byte: 1 + 1 + 7 = 9 bytes, where a
  // string length would stop after the first.
  platform::Base64Encode(reinterpret_cast<const std::uint8_t*>("\xff\x00garbage"), 9, notARecord);
  // A value nested 100,000 deep (the reader would overflow the stack on it).
  std::vector<std::uint8_t> deepBytes = {0xA1, 0x65, 'M', 'o', 'n', 'e', 'y'};
  deepBytes.insert(deepBytes.end(), 100000, 0x81);
  deepBytes.push_back(0x00);
  std::string deep;
  // The encoding itself is valid, so this case passes the Base64 step and has to be turned down by
  // the record reader.
  platform::Base64Encode(deepBytes.data(), deepBytes.size(), deep);
  for (const Case& c :
       {Case{"not base64", "%%%not base64%%%"}, Case{"not a record", notARecord}, Case{"nested too deep", deep}}) {
    SCOPED_TRACE(c.name);
    // Created before the scene starts, because the error is logged while the start loads the
    // record.
    platform::LogCapture capture;
    FrameworkScene s;
    s.prefs.SetString("saveKey", c.stored);
    // With the plain backup key already taken, the copy has to move on to the next free name,
    // saveKey.damaged.2, instead of overwriting the older backup.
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

// Raises three save events in one frame when asked, changing the record between them, and notes
// what the store held meanwhile.
struct ThreeSaves : GameSystem {
  CLOUDACRE_SYSTEM(ThreeSaves)
  bool armed = false;
  // Read after the third event but before the frame ends, so it shows whether any of the three
  // events wrote early.
  std::string storedDuringFrame;
  bool restart = false;
  void OnUpdate() override {
    if (!armed) return;
    // Disarmed first, so the next frame raises no events and can be used to check that an idle
    // frame writes nothing.
    armed = false;
    for (int i = 0; i < 3; ++i) {
      player->Money += 1;
      Bootstrap::SaveGame();
    }
    storedDuringFrame = platform::Preferences::Current().GetString("saveKey");
    // Asked for in the same update as the events, while their write is still waiting for the end
    // of the frame.
    if (restart) Bootstrap::Instance->GameRestart(0);
  }
};

// Loads through the real reader, which works on the current store, so the given store is made
// current for the call and the previous one put back. Returns -1 when no record could be loaded.
int StoredMoney(platform::MemoryPreferences& prefs) {
  PlayerData back;
  platform::Preferences* was = &platform::Preferences::Current();
  platform::Preferences::SetCurrent(&prefs);
  const bool ok = SaveExtension::TryLoad("saveKey", back, nullptr) == SaveExtension::LoadStatus::Loaded;
  platform::Preferences::SetCurrent(was);
  return ok ? back.Money : -1;
}

TEST(SaveTest, TheSaveEventsOfOneFrameWriteTheRecordOnceAtTheEndOfThatFrame) {
  FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  auto& sys = s.System<ThreeSaves>(game);
  s.Start();
  int events = 0;
  Bootstrap::Instance->SaveEvent.Subscribe([&events] { ++events; });
  Bootstrap::Instance->PlayerData()->Money = 100;
  Bootstrap::SaveGame();  // outside a frame: written at once
  EXPECT_EQ(StoredMoney(s.prefs), 100);
  // Both baselines are taken after the immediate save above, so the frame's own write counts as
  // exactly one more.
  const int writes = s.playerInstaller->savesWritten();
  const std::string before = s.prefs.GetString("saveKey");

  sys.armed = true;
  s.engine.Frame(1.0f / 60);
  // One event from the save outside the frame and three from the armed system.
  EXPECT_EQ(events, 4) << "every event is still raised";
  EXPECT_EQ(sys.storedDuringFrame, before) << "nothing is written during the frame";
  EXPECT_EQ(s.playerInstaller->savesWritten(), writes + 1) << "three events, one write";
  EXPECT_EQ(StoredMoney(s.prefs), 103) << "the write holds the record as the frame left it";
  EXPECT_FALSE(s.playerInstaller->writePending());

  s.engine.Frame(1.0f / 60);
  EXPECT_EQ(s.playerInstaller->savesWritten(), writes + 1) << "a frame without save events writes nothing";
}

TEST(SaveTest, ARestartInTheFrameOfASaveFindsTheRecordWritten) {
  FrameworkScene s;
  auto& game = s.State(GameStateID::Game);
  auto& sys = s.System<ThreeSaves>(game);
  s.Start();
  Bootstrap::Instance->PlayerData()->Money = 10;
  // Differs from the -1 of a failed load, so a result of -2 means that the loader was never
  // called.
  int storedAtReload = -2;
  // The reload unloads the scene (the installer goes) and then reads the store, as a new
  // scene's start-up does.
  Bootstrap::SceneLoader() = [&](int) {
    // Once the scene is unloaded the installer can no longer write, so the pending record must
    // already be in the store: 10 plus three increments gives 13.
    s.engine.UnloadScene();
    storedAtReload = StoredMoney(s.prefs);
  };
  sys.armed = true;
  sys.restart = true;
  s.engine.Frame(1.0f / 60);
  // The loader captures locals of this test by reference and must not outlive them.
  Bootstrap::SceneLoader() = nullptr;
  EXPECT_EQ(storedAtReload, 13);
}

TEST(SaveTest, TheRecordIsLoadedOnceBeforeInjectionAndSharedByAllSystems) {
  // A separate store is used only to produce valid save text, which is then planted in the scene's
  // store before the start reads it.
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
  // Compares addresses, not contents: the system must hold the very record that Bootstrap hands
  // out, or its changes would not reach the saves.
  ASSERT_EQ(sys.player, Bootstrap::Instance->PlayerData());
  EXPECT_EQ(sys.player->Money, 1234);
  EXPECT_EQ(platform::FirstDifference(stored, *sys.player), "");
}

}  // namespace
