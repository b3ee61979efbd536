// The SQLite store opened read-only, as tools that only look (--print-save) open it: nothing on
// disk changes, whatever state the file is in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/sqlite_preferences.h"

namespace {

namespace fs = std::filesystem;
using Mode = platform::SqlitePreferences::Mode;

// Checks that a store opened read-only reports what the file holds and leaves it as it was. Each
// test prepares a file in a folder of its own, opens it with Mode::ReadOnly, then checks the
// answers and what is on disk. The folder is wiped at the start as well as at the end, because a
// failed ASSERT leaves a test before its own cleanup.
fs::path FreshDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path p =
      fs::path(::testing::TempDir()) / ("cloudacre_ro_" + std::string(info->name()) + "_" + std::to_string(getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Directory order is unspecified, so comparing with a fixed string works only for a folder that
// should hold a single file.
std::string Listing(const fs::path& dir) {
  std::string out;
  for (const auto& e : fs::directory_iterator(dir)) out += e.path().filename().string() + ";";
  return out;
}

TEST(SqlitePreferencesReadOnly, ADamagedFileThrowsAndStaysWhereItIs) {
  const fs::path dir = FreshDir();
  const fs::path file = dir / "prefs.sqlite3";
  // The temporary stream closes at the end of this statement, so all 5000 bytes are in the file
  // before the store opens it.
  std::ofstream(file, std::ios::binary) << std::string(5000, '#');
  try {
    platform::SqlitePreferences p(file, Mode::ReadOnly);
    ADD_FAILURE() << "opened a damaged file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Listing(dir), "prefs.sqlite3;") << "nothing moved aside or created";
  EXPECT_EQ(fs::file_size(file), 5000u);
  fs::remove_all(dir);
}

TEST(SqlitePreferencesReadOnly, ReadsWhatWasWrittenAndRefusesWrites) {
  const fs::path dir = FreshDir();
  const fs::path file = dir / "prefs.sqlite3";
  {
    // The default mode creates the file and its table; the scope closes this writer before the
    // read-only store opens.
    platform::SqlitePreferences p(file);
    ASSERT_TRUE(p.SetString("saveKey", "record"));
    ASSERT_TRUE(p.SetInt("Tutorial", 1));
  }
  {
    platform::LogCapture log;
    platform::SqlitePreferences p(file, Mode::ReadOnly);
    EXPECT_EQ(p.GetString("saveKey"), "record");
    EXPECT_EQ(p.GetInt("Tutorial"), 1);
    EXPECT_EQ(p.Keys().size(), 2u);
    EXPECT_FALSE(p.SetString("saveKey", "changed"));
    EXPECT_FALSE(p.SetInt("Tutorial", 0));
    // The call gives no result to check, so the read after it shows that the wipe was refused.
    p.DeleteAll();
    EXPECT_EQ(p.GetString("saveKey"), "record");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "read-only"));
  }
  // Opened afresh, so the value comes from the file and not from anything the read-only store
  // held.
  platform::SqlitePreferences again(file);
  EXPECT_EQ(again.GetString("saveKey"), "record");
  fs::remove_all(dir);
}

TEST(SqlitePreferencesReadOnly, AFileWithoutTheTableIsAnEmptyStore) {
  const fs::path dir = FreshDir();
  const fs::path file = dir / "prefs.sqlite3";
  std::ofstream(file, std::ios::binary);  // an empty file is an empty database
  platform::SqlitePreferences p(file, Mode::ReadOnly);
  EXPECT_FALSE(p.HasKey("saveKey"));
  EXPECT_TRUE(p.Keys().empty());
  EXPECT_EQ(fs::file_size(file), 0u) << "no table was created";
  fs::remove_all(dir);
}

}  // namespace
