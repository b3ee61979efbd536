// Saves the store refuses: never counted as written, never the reason a damaged record is lost,
// and on a disk that refuses writes (full, or turned read-only) the game plays on with the last
// good record kept, says so once and saves again when it can.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/data/save_extension.h"
#include "framework/framework_fixture.h"
#include "platform/log/log.h"
#include "platform/storage/sqlite_preferences.h"
#include "support/recording_vfs.h"
#include "support/temp_dir.h"

using namespace Velbrook;
using testing_support::FrameworkScene;

namespace {

// A memory store whose writes can be switched off, as a full disk or a locked file does.
class RefusingPreferences final : public platform::Preferences {
 public:
  bool refuse = false;
  using Preferences::GetString;
  int GetInt(const std::string& key, int def) override { return inner.GetInt(key, def); }
  bool SetInt(const std::string& key, int value) override { return !refuse && inner.SetInt(key, value); }
  bool GetString(const std::string& key, std::string& out) override { return inner.GetString(key, out); }
  bool SetString(const std::string& key, std::string_view value) override {
    return !refuse && inner.SetString(key, value);
  }
  bool HasKey(const std::string& key) override { return inner.HasKey(key); }
  void DeleteKey(const std::string& key) override {
    if (!refuse) inner.DeleteKey(key);
  }
  void DeleteAll() override {
    if (!refuse) inner.DeleteAll();
  }
  std::vector<std::string> Keys() override { return inner.Keys(); }
  platform::MemoryPreferences inner;
};

TEST(SaveFailureTest, ASaveTheStoreRefusesIsCountedAsFailedNotWritten) {
  FrameworkScene s;
  RefusingPreferences store;
  platform::Preferences::SetCurrent(&store);
  s.State(GameStateID::Game);
  s.Start();
  PlayerDataInstaller& installer = *s.playerInstaller;
  const int written = installer.savesWritten();
  store.refuse = true;
  Bootstrap::Instance->PlayerData()->Money = 77;
  Bootstrap::SaveGame();
  EXPECT_EQ(installer.savesWritten(), written);
  EXPECT_EQ(installer.savesFailed(), 1);
  EXPECT_FALSE(store.HasKey("saveKey"));
  store.refuse = false;
  Bootstrap::SaveGame();
  EXPECT_EQ(installer.savesWritten(), written + 1);
  EXPECT_EQ(installer.savesFailed(), 1);
  platform::Preferences::SetCurrent(&s.prefs);
}

TEST(SaveFailureTest, ADamagedRecordWhoseCopyCannotBeKeptStopsTheStartAndStaysInPlace) {
  FrameworkScene s;
  RefusingPreferences store;
  store.inner.SetString("saveKey", "%%% not base64 %%%");
  store.refuse = true;
  platform::Preferences::SetCurrent(&store);
  s.State(GameStateID::Game);
  try {
    s.Start();
    ADD_FAILURE() << "the game started over a damaged record it could not keep";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("could not keep a copy"), std::string::npos) << e.what();
  }
  EXPECT_EQ(store.inner.GetString("saveKey"), "%%% not base64 %%%");
  platform::Preferences::SetCurrent(&s.prefs);
}

struct DiskCase {
  const char* name;
  int code;  // what the file layer answers every write, truncation and sync with
};

// The native store on a file layer that refuses writes: each refused save is counted, the store
// keeps the last record it took (whole, also for a later opening of the file), one line says that
// progress cannot be saved and one that it is saved again, and the first save that goes through
// again writes the current record.
TEST(SaveFailureTest, ADiskThatRefusesWritesKeepsTheLastGoodRecordSaysSoOnceAndTheNextSaveWritesAgain) {
  for (const DiskCase& c :
       {DiskCase{"a full disk", SQLITE_FULL}, DiskCase{"a read-only file system", SQLITE_IOERR_WRITE}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = test_support::MakeTempDir("cloudacre-refusing");
    test_support::RecordingVfs vfs;
    vfs.watched = dir;
    {
      platform::SqlitePreferences store(dir / "prefs.sqlite3");
      FrameworkScene s;
      platform::Preferences::SetCurrent(&store);
      s.State(GameStateID::Game);
      s.Start();
      PlayerDataInstaller& installer = *s.playerInstaller;
      PlayerData& player = *Bootstrap::Instance->PlayerData();
      player.Money = 10;
      Bootstrap::SaveGame();
      ASSERT_EQ(installer.savesFailed(), 0);
      EXPECT_FALSE(installer.saveRefused());

      vfs.refuse = c.code;
      platform::LogCapture log;
      for (int i = 1; i <= 5; ++i) {
        player.Money = 10 + i;
        Bootstrap::SaveGame();
      }
      EXPECT_GT(vfs.refused, 0);
      EXPECT_EQ(installer.savesFailed(), 5);
      EXPECT_TRUE(installer.saveRefused());
      int says = 0;
      for (const auto& line : log.Lines())
        says += line.text.find("cannot be saved on this device") != std::string::npos;
      EXPECT_EQ(says, 1) << "said once, not at every refused save";
      EXPECT_LE(log.Count(platform::LogLevel::Error), 2u) << "the store's reason and the game's line, once each";

      vfs.refuse = SQLITE_OK;
      PlayerData kept;
      ASSERT_EQ(SaveExtension::TryLoad(PlayerDataInstaller::saveKey, kept, nullptr), SaveExtension::LoadStatus::Loaded);
      EXPECT_EQ(kept.Money, 10) << "the last good record";
      log.Clear();
      player.Money = 77;
      Bootstrap::SaveGame();
      EXPECT_FALSE(installer.saveRefused());
      EXPECT_EQ(installer.savesFailed(), 5);
      EXPECT_TRUE(log.Contains("saved again")) << "the way back is said too";
      ASSERT_EQ(SaveExtension::TryLoad(PlayerDataInstaller::saveKey, kept, nullptr), SaveExtension::LoadStatus::Loaded);
      EXPECT_EQ(kept.Money, 77);
      platform::Preferences::SetCurrent(&s.prefs);
    }
    platform::SqlitePreferences reopened(dir / "prefs.sqlite3");
    platform::Preferences::SetCurrent(&reopened);
    PlayerData kept;
    EXPECT_EQ(SaveExtension::TryLoad(PlayerDataInstaller::saveKey, kept, nullptr), SaveExtension::LoadStatus::Loaded);
    EXPECT_EQ(kept.Money, 77);
    platform::Preferences::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
