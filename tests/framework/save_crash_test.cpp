// Crash points of a save: a file layer beneath SQLite logs every write, sync, truncation and
// deletion the store makes while the player record is saved; the files are then rebuilt as a
// crash right after each of those steps would leave them, and the store opened on them must hold
// the whole old record or the whole new one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "platform/log/log.h"
#include "platform/storage/memory_preferences.h"
#include "platform/storage/sqlite_preferences.h"

using namespace Velbrook;

namespace {

namespace fs = std::filesystem;

enum class Step { Write, Truncate, Sync, Delete };

struct FileStep {
  std::string file;  // the file's name in the store's folder
  Step step;
  sqlite3_int64 offset;  // a write's offset, a truncation's size
  std::string data;      // a write's bytes
};

// The file layer: a VFS that hands every call to the system's own and logs the steps that change
// files in the watched folder. Registered as the default, so the store uses it unchanged.
class RecordingVfs {
 public:
  RecordingVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "cloudacre-crash-log";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) { return Real()->xAccess(Real(), n, f, out); };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
      return Real()->xFullPathname(Real(), n, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs*, const char* n) { return Real()->xDlOpen(Real(), n); };
    vfs_.xDlError = [](sqlite3_vfs*, int n, char* out) { Real()->xDlError(Real(), n, out); };
    vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return Real()->xDlSym(Real(), h, s); };
    vfs_.xDlClose = [](sqlite3_vfs*, void* h) { Real()->xDlClose(Real(), h); };
    vfs_.xRandomness = [](sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); };
    vfs_.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
    vfs_.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return Real()->xGetLastError(Real(), n, out); };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return Real()->xCurrentTimeInt64(Real(), t); };
    g_current = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~RecordingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    g_current = nullptr;
  }

  fs::path watched;
  bool recording = false;
  std::vector<FileStep> steps;

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* path;  // valid until the file is closed
  };

  static RecordingVfs& Me() { return *g_current; }
  static sqlite3_vfs* Real() { return g_current->real_; }
  static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  void Log(const char* path, Step step, sqlite3_int64 offset, const void* data, int size) {
    if (!recording || !path) return;
    const fs::path p(path);
    if (p.parent_path() != watched) return;
    steps.push_back({p.filename().string(), step, offset,
                     data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : ""});
  }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = name;
    const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
  }
  static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Me().Log(name, Step::Delete, 0, nullptr, 0);
    return Real()->xDelete(Real(), name, syncDir);
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
      [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), out, n, at); },
      [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        Me().Log(reinterpret_cast<File*>(f)->path, Step::Write, at, in, n);
        return R(f)->pMethods->xWrite(R(f), in, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        Me().Log(reinterpret_cast<File*>(f)->path, Step::Truncate, size, nullptr, 0);
        return R(f)->pMethods->xTruncate(R(f), size);
      },
      [](sqlite3_file* f, int flags) {
        Me().Log(reinterpret_cast<File*>(f)->path, Step::Sync, 0, nullptr, 0);
        return R(f)->pMethods->xSync(R(f), flags);
      },
      [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
      [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
      [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
      [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
      [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
      [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); },
      [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
      [](sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        if (R(f)->pMethods->iVersion < 3) return (*out = nullptr, SQLITE_OK);
        return R(f)->pMethods->xFetch(R(f), at, n, out);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        if (R(f)->pMethods->iVersion < 3) return SQLITE_OK;
        return R(f)->pMethods->xUnfetch(R(f), at, p);
      },
  };

  static inline RecordingVfs* g_current = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

// The store's files as the disk holds them: what was written, and what was last synced.
struct Disk {
  std::map<std::string, std::optional<std::string>> written, synced;

  void Apply(const FileStep& s) {
    std::optional<std::string>& f = written[s.file];
    switch (s.step) {
      case Step::Write: {
        if (!f) f.emplace();
        const auto end = static_cast<std::size_t>(s.offset) + s.data.size();
        if (f->size() < end) f->resize(end, '\0');
        f->replace(static_cast<std::size_t>(s.offset), s.data.size(), s.data);
        break;
      }
      case Step::Truncate:
        if (!f) f.emplace();
        f->resize(static_cast<std::size_t>(s.offset), '\0');
        break;
      case Step::Sync: synced[s.file] = f; break;
      case Step::Delete:
        f.reset();
        synced[s.file].reset();
        break;
    }
  }
  void AllSynced() { synced = written; }
};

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

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    *slot = std::make_shared<UpgradeData>(UpgradeData{50 + n + u, 1 + (n + u) % 9, 10, 1.25f + 0.01f * static_cast<float>(u++)});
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
    p.waterWorkerZoneData->push_back(std::make_shared<WaterWorkerZoneData>(WaterWorkerZoneData{n + z, z, n % 2, 3 - z, 4}));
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
  for (const char* suffix : {"", "-wal", "-journal"}) before.written[std::string(kStoreFile) + suffix] =
      ReadFile(live / (std::string(kStoreFile) + suffix));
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
        if (vfs.steps[i].file == kStoreFile && vfs.steps[i].step == Step::Write) checkpoint = n;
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
        const char* what = text == oldText ? "old" : text == newText ? "new" : text.empty() ? "no record" : "a torn record";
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
