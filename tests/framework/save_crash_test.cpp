// Crash points of a save: a file layer beneath SQLite (support/recording_vfs.h) logs every write,
// sync, truncation and deletion the store makes while the player record is saved; the files are then rebuilt as a
// crash right after each of those steps would leave them, and the store opened on them must hold
// the whole old record or the whole new one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "platform/log/log.h"
#include "platform/storage/memory_preferences.h"
#include "platform/storage/sqlite_preferences.h"
#include "support/recording_vfs.h"

using namespace Velbrook;

namespace {

namespace fs = std::filesystem;

using test_support::Disk;
using test_support::FileStepKind;
using test_support::ReadFile;
using test_support::RecordingVfs;

// What a crash leaves of the steps not yet synced: a killed process leaves all of them (they are
// with the system already); a power cut may lose any of them, per file.
struct CrashKind {
  const char* name;
  bool keepDatabase;  // the unsynced writes to the database file reached the disk
  bool keepJournals;  // the unsynced writes to the write-ahead log or the rollback journal did
};
constexpr CrashKind kCrashKinds[] = {
    {"the process is killed", true, true},
    {"a power cut loses every unsynced write", false, false},
    {"a power cut keeps the database's unsynced writes, not the journal's", true, false},
    {"a power cut keeps the journal's unsynced writes, not the database's", false, true},
};

constexpr const char* kStoreFile = "prefs.sqlite3";

// A farm's record, with every bed, upgrade and zone different for each n: the shipped level's 26
// beds and six upgrades make a text of three pages, so a torn write cannot pass for a whole one.
PlayerData Record(int n) {
  PlayerData p;
  p.Money = 1000 + 37 * n;
  p.SessionCounter = n;
  p.totalBoughtGardens = n % 26;
  p.InitWorkerUpgrades = p.InitWaterUpgrades = p.IsInitializedGardenBedDatas = true;
  int u = 0;
  for (auto* slot : {&p.efficentUpgradeData, &p.stackUpgradeData, &p.countUpgradeData, &p.cloudSpaceUpgradeData,
                     &p.waterAmountUpgradeData, &p.waterGainUpgradeData})
    *slot = std::make_shared<UpgradeData>(
        UpgradeData{50 + n + u, 1 + (n + u) % 9, 10, 1.25f + 0.01f * static_cast<float>(u++)});
  p.GardenBedDatas.emplace();
  for (int i = 0; i < 26; ++i) {
    auto bed = std::make_shared<GardenBedData>();
    bed->Index = i;
    bed->GardenIndex = i / 6;
    bed->Cost = 10 + 3 * i + n;
    bed->DefaultCost = 10 + 3 * i;
    bed->CurrentSpendMoney = (n * 7 + i) % 40;
    bed->WaterTime = 0.1f * static_cast<float>((n + i) % 30);
    bed->Watered = (n + i) % 3 == 0;
    bed->IsBought = (n + i) % 2 == 0;
    bed->IsGrowth = (n + i) % 5 == 0;
    p.GardenBedDatas->push_back(bed);
  }
  p.boughtGardens = std::vector<int>{1 + n % 7, 1 + n % 5, 1 + n % 3, 1, 1};
  p.waterWorkerZoneData.emplace();
  for (int z = 0; z < 5; ++z)
    p.waterWorkerZoneData->push_back(
        std::make_shared<WaterWorkerZoneData>(WaterWorkerZoneData{n + z, z, n % 2, 3 - z, 4}));
  return p;
}

std::string SavedText(int n) {
  platform::MemoryPreferences memory;
  platform::Preferences* before = &platform::Preferences::Current();
  platform::Preferences::SetCurrent(&memory);
  SaveExtension::Save(Record(n), "saveKey");
  platform::Preferences::SetCurrent(before);
  return memory.GetString("saveKey");
}

class SaveCrashTest : public ::testing::Test {
 protected:
  fs::path root = fs::path(::testing::TempDir()) / ("cloudacre_save_crash_" + std::to_string(getpid()));
  fs::path live = root / "live";
  fs::path rebuilt = root / "rebuilt";

  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(live);
  }
  void TearDown() override {
    platform::Preferences::SetCurrent(nullptr);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Lays the files out as `disk` holds them after a crash of `kind`, opens the store on them and
  // returns its saved text (empty when the store has none).
  std::string Reopen(const Disk& disk, const CrashKind& kind) {
    fs::remove_all(rebuilt);
    fs::create_directories(rebuilt);
    for (const auto& [name, written] : disk.written) {
      const bool database = name == kStoreFile;
      const auto it = disk.synced.find(name);
      const std::optional<std::string>& synced = it == disk.synced.end() ? std::nullopt : it->second;
      const std::optional<std::string>& content = (database ? kind.keepDatabase : kind.keepJournals) ? written : synced;
      if (content) std::ofstream(rebuilt / name, std::ios::binary) << *content;
    }
    platform::LogCapture quiet;  // a damaged file is reported and set aside; the test says so
    platform::SqlitePreferences store(rebuilt / kStoreFile);
    std::string text;
    store.GetString("saveKey", text);
    return text;
  }
};

TEST_F(SaveCrashTest, ACrashAtAnyStepOfASaveLeavesTheWholeOldOrTheWholeNewRecord) {
  RecordingVfs vfs;
  vfs.watched = live;
  auto store = std::make_unique<platform::SqlitePreferences>(live / kStoreFile);
  platform::Preferences::SetCurrent(store.get());
  SaveExtension::Save(Record(0), "saveKey");
  ASSERT_GT(SavedText(0).size(), 2u * 4096) << "the record spans several pages";

  // The disk before the saves under test, taken as synced.
  Disk before;
  for (const char* suffix : {"", "-wal", "-journal"})
    before.written[std::string(kStoreFile) + suffix] = ReadFile(live / (std::string(kStoreFile) + suffix));
  before.AllSynced();

  // Saves one after another until one writes the database file itself (with a write-ahead log,
  // the checkpoint that copies the log back), and one more after it (the log starts over).
  struct Save {
    int n;
    std::size_t from, to;
  };
  std::vector<Save> saves;
  vfs.recording = true;
  int checkpoint = 0;
  for (int n = 1; n <= 5000 && (checkpoint == 0 || n <= checkpoint + 1); ++n) {
    const std::size_t from = vfs.steps.size();
    SaveExtension::Save(Record(n), "saveKey");
    saves.push_back({n, from, vfs.steps.size()});
    if (checkpoint == 0 && n >= 2)
      for (std::size_t i = from; i < vfs.steps.size(); ++i)
        if (vfs.steps[i].file == kStoreFile && vfs.steps[i].step == FileStepKind::Write) checkpoint = n;
  }
  vfs.recording = false;
  ASSERT_NE(checkpoint, 0) << "no save wrote the database file";

  for (int tested : {1, checkpoint, checkpoint + 1}) {
    const Save& save = saves[static_cast<std::size_t>(tested - 1)];
    SCOPED_TRACE("save " + std::to_string(save.n) + " of " + std::to_string(saves.size()));
    ASSERT_GT(save.to, save.from) << "the save wrote nothing";
    const std::string oldText = SavedText(save.n - 1), newText = SavedText(save.n);
    Disk start = before;
    for (std::size_t i = 0; i < save.from; ++i) start.Apply(vfs.steps[i]);
    start.AllSynced();

    for (std::size_t k = save.from; k <= save.to; ++k) {
      Disk disk = start;
      for (std::size_t i = save.from; i < k; ++i) disk.Apply(vfs.steps[i]);
      for (const CrashKind& kind : kCrashKinds) {
        const std::string text = Reopen(disk, kind);
        const char* what = text == oldText   ? "old"
                           : text == newText ? "new"
                           : text.empty()    ? "no record"
                                             : "a torn record";
        EXPECT_TRUE(text == oldText || text == newText)
            << kind.name << " after step " << (k - save.from) << " of " << (save.to - save.from) << " leaves " << what;
        // A killed game loses nothing that was saved: before the save the old record, after it the new.
        if (kind.keepDatabase && kind.keepJournals) {
          if (k == save.from) {
            EXPECT_EQ(what, std::string("old"));
          }
          if (k == save.to) {
            EXPECT_EQ(what, std::string("new"));
          }
        }
      }
    }
  }
}

}  // namespace
