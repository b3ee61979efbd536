// Saves the store refuses: never counted as written, and never the reason a damaged record is lost.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/data/save_extension.h"
#include "framework/framework_fixture.h"
#include "platform/log/log.h"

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

}  // namespace
