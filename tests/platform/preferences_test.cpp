// Tests of the preferences stores: every backend, and SQLite's atomic, refused and damaged writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/memory_preferences.h"
#include "platform/storage/sqlite_preferences.h"
#include "support/recording_vfs.h"

namespace {

namespace fs = std::filesystem;
using platform::Preferences;

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  // Builds the path from the suite name, the test name and the process id, so that neither two
  // tests nor two processes share a folder. Leftovers under the same name are removed first, so
  // the folder starts out empty.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Typed suites have names such as PreferencesTest/0, and the slash would otherwise add a
    // folder level that create_directories makes but the cleanup leaves behind.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = fs::path(::testing::TempDir()) / ("cloudacre_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the whole test program.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct MemoryBackend {
  std::unique_ptr<Preferences> Open() { return std::make_unique<platform::MemoryPreferences>(); }
};

// Owns the folder, so it has to outlive every store it opens. Opening twice gives two stores on
// the same file.
struct SqliteBackend {
  TempDir dir;
  std::unique_ptr<Preferences> Open() {
    return std::make_unique<platform::SqlitePreferences>(dir.path() / "prefs.sqlite3");
  }
};

// Runs the same tests on each backend. backend is declared before prefs, so it is built first and
// destroyed last: the SQLite store closes before its folder is removed.
template <class Backend>
class PreferencesTest : public ::testing::Test {
 protected:
  Backend backend;
  std::unique_ptr<Preferences> prefs = backend.Open();
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PreferencesTest, Backends);

TYPED_TEST(PreferencesTest, StoresIntsAndStrings) {
  Preferences& p = *this->prefs;
  const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
  for (int v : ints) {
    p.SetInt("n", v);
    // 42 is not among the stored values, so a lost write shows up as the default.
    EXPECT_EQ(p.GetInt("n", 42), v);
  }
  // The empty text must not be taken for a missing key, and the one with a zero byte needs its
  // explicit length of 3, or it would end after "a" before it reached the store.
  const std::string texts[] = {"", "Zm9vYmFy", std::string("a\0b", 3), "\xC3\xA9t\xC3\xA9", std::string(100000, 'x')};
  for (const std::string& v : texts) {
    p.SetString("s", v);
    EXPECT_EQ(p.GetString("s", "default"), v);
    // Starts out filled, so that reading back an empty text must really clear it.
    std::string out = "stale";
    ASSERT_TRUE(p.GetString("s", out));
    EXPECT_EQ(out, v);
  }
}

TYPED_TEST(PreferencesTest, MissingKeysGiveDefaults) {
  Preferences& p = *this->prefs;
  EXPECT_FALSE(p.HasKey("Tutorial"));
  EXPECT_EQ(p.GetInt("Tutorial"), 0);
  EXPECT_EQ(p.GetInt("Tutorial", 7), 7);
  EXPECT_EQ(p.GetString("saveKey"), "");
  EXPECT_EQ(p.GetString("saveKey", "fallback"), "fallback");
  std::string out = "untouched";
  // This overload tells a missing key from an empty text by its result, and leaves the output
  // alone when it returns false.
  EXPECT_FALSE(p.GetString("saveKey", out));
  EXPECT_EQ(out, "untouched");
}

TYPED_TEST(PreferencesTest, ReadingTheOtherKindGivesTheDefault) {
  Preferences& p = *this->prefs;
  p.SetInt("Tutorial", 1);
  p.SetString("saveKey", "abc");
  EXPECT_TRUE(p.HasKey("Tutorial"));
  EXPECT_EQ(p.GetString("Tutorial", "d"), "d");
  std::string out = "untouched";
  EXPECT_FALSE(p.GetString("Tutorial", out));
  EXPECT_EQ(out, "untouched");
  // A stored text is not converted to a number; the caller's default comes back as if the key were
  // missing.
  EXPECT_EQ(p.GetInt("saveKey", -5), -5);

  // Setting the other kind replaces the value.
  p.SetString("Tutorial", "now text");
  EXPECT_EQ(p.GetInt("Tutorial", -1), -1);
  EXPECT_EQ(p.GetString("Tutorial"), "now text");
  p.SetInt("saveKey", 3);
  EXPECT_EQ(p.GetInt("saveKey"), 3);
  EXPECT_FALSE(p.GetString("saveKey", out));
}

TYPED_TEST(PreferencesTest, DeleteKeyDeleteAllAndKeys) {
  Preferences& p = *this->prefs;
  p.SetInt("NotFirstLaunch", 1);
  p.SetString("saveKey", "x");
  p.SetInt("game.sound.state", 0);
  // Keys come back in byte order, not in the order they were set: the capital N sorts before g and
  // s, and game.sound.state, set last, is second.
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"NotFirstLaunch", "game.sound.state", "saveKey"}));

  p.DeleteKey("saveKey");
  // Deleting a key that does not exist does nothing and leaves the other keys in place.
  p.DeleteKey("never there");
  EXPECT_FALSE(p.HasKey("saveKey"));
  EXPECT_EQ(p.GetString("saveKey", "gone"), "gone");
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"NotFirstLaunch", "game.sound.state"}));

  p.DeleteAll();
  EXPECT_TRUE(p.Keys().empty());
  EXPECT_FALSE(p.HasKey("NotFirstLaunch"));
  p.SetInt("NotFirstLaunch", 1);  // still usable after a wipe
  EXPECT_EQ(p.GetInt("NotFirstLaunch"), 1);
}

TEST(SqlitePreferences, ValuesSurviveReopening) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  {
    platform::SqlitePreferences p(file);
    p.SetInt("Tutorial", 1);
    p.SetString("saveKey", "first");
    p.SetString("saveKey", "second");
    p.SetString("gone", "x");
    p.DeleteKey("gone");
  }
  // The first store was closed at the end of its scope, so these values can only come from the
  // file.
  platform::SqlitePreferences p(file);
  EXPECT_EQ(p.GetInt("Tutorial"), 1);
  EXPECT_EQ(p.GetString("saveKey"), "second");
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"Tutorial", "saveKey"}));
}

TEST(SqlitePreferences, WritesKeptTogetherAreAllKeptOrNoneIs) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  {
    platform::SqlitePreferences p(file);
    p.SetString("saveKey", "old");
    p.SetString("saveTime", "100");
    // Given up halfway: neither write stays, not even the one that went through.
    EXPECT_FALSE(p.WriteAtomically([&] { return p.SetString("saveKey", "new") && false; }));
    EXPECT_EQ(p.GetString("saveKey"), "old");
    // Kept: both, and the store takes single writes again afterwards.
    EXPECT_TRUE(p.WriteAtomically([&] {
      // The wipe belongs to the same group as the two writes after it. The callback's result
      // decides over all of them: true keeps the group, false drops it.
      p.DeleteAll();
      return p.SetString("saveKey", "new") && p.SetString("saveTime", "200");
    }));
    // A single write succeeds only if the group before it was properly ended.
    EXPECT_TRUE(p.SetInt("Tutorial", 1));
  }
  platform::SqlitePreferences p(file);
  EXPECT_EQ(p.GetString("saveKey"), "new");
  EXPECT_EQ(p.GetString("saveTime"), "200");
  EXPECT_EQ(p.GetInt("Tutorial"), 1);
}

// On a disk that refuses writes every write fails and the file keeps what it held; the log says
// so when the refusals start, not at each of them (single writes and writes kept together alike),
// and again only after a write went through in between.
TEST(SqlitePreferences, RefusedWritesKeepTheFileAndAreLoggedOncePerRun) {
  TempDir dir;
  // Declared before the store, so it is destroyed after the store has closed its file.
  test_support::RecordingVfs vfs;
  vfs.watched = dir.path();
  platform::SqlitePreferences p(dir.path() / "prefs.sqlite3");
  ASSERT_TRUE(p.SetString("saveKey", "old"));
  platform::LogCapture log;
  vfs.refuse = SQLITE_FULL;
  // Three rounds of one single and one grouped write make six refusals in a row, for which exactly
  // one error line is expected.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(p.SetString("saveKey", std::string(9000, 'a' + i)));
    EXPECT_FALSE(p.WriteAtomically([&] { return p.SetString("saveKey", "new") && p.SetInt("Tutorial", 1); }));
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "database or disk is full")) << "the reason is given";
  vfs.refuse = SQLITE_OK;
  EXPECT_EQ(p.GetString("saveKey"), "old");
  EXPECT_FALSE(p.HasKey("Tutorial"));
  // A write that goes through ends the run of refusals, so the next refusal is logged again and
  // the count below reaches 2.
  EXPECT_TRUE(p.SetString("saveKey", "again"));
  vfs.refuse = SQLITE_IOERR_WRITE;
  EXPECT_FALSE(p.SetString("saveKey", "refused"));
  EXPECT_FALSE(p.SetString("saveKey", "refused"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u) << "a new run of refusals is said again";
  vfs.refuse = SQLITE_OK;
  EXPECT_EQ(p.GetString("saveKey"), "again");
}

TEST(SqlitePreferences, AReadOnlyStoreRefusesWritesKeptTogether) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  // The temporary store creates the file and closes it at the end of this statement, before the
  // read-only store opens it.
  platform::SqlitePreferences(file).SetString("saveKey", "old");
  platform::Log::SetQuiet(true);
  platform::SqlitePreferences p(file, platform::SqlitePreferences::Mode::ReadOnly);
  bool ran = false;
  // The callback would return true, so a false result together with ran still false shows that the
  // store refused before calling it.
  EXPECT_FALSE(p.WriteAtomically([&] { return ran = true; }));
  platform::Log::SetQuiet(false);
  EXPECT_FALSE(ran);
  EXPECT_EQ(p.GetString("saveKey"), "old");
}

TEST(SqlitePreferences, OpenErrorsNameThePath) {
  TempDir dir;
  // Makes a regular file where the first path below needs a folder.
  std::ofstream(dir.path() / "a_file") << "not a folder";
  const fs::path paths[] = {
      dir.path() / "a_file" / "prefs.sqlite3",   // parent is a regular file
      dir.path() / "missing" / "prefs.sqlite3",  // parent does not exist
  };
  for (const fs::path& path : paths) {
    try {
      platform::SqlitePreferences p(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each case damages a file, keeps a copy of its bytes and opens it as a store. The store must
// start empty and usable under the old name, with the damaged bytes unchanged in one file beside
// it and a warning that names both paths.
TEST(SqlitePreferences, DamagedFileIsMovedAsideNotLost) {
  const struct {
    const char* label;
    void (*damage)(const fs::path&);
  } cases[] = {
      {"not a database at all",
       [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(5000, '#'); }},
      {"pages overwritten after a valid header",
       [](const fs::path& f) {
         {
           platform::SqlitePreferences p(f);
           // 200 values of 500 bytes make about 100 KB, so the junk written below lands inside the
           // file instead of extending it.
           for (int i = 0; i < 200; ++i) p.SetString("key" + std::to_string(i), std::string(500, 'v'));
         }
         // Opening for both reading and writing keeps the existing content; writing alone would
         // truncate the file.
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         // The overwrite begins past the start of the file, so the database header stays intact
         // and the damage lies only in the pages behind it.
         io.seekp(4096);
         const std::string junk(8192, '\xA5');
         io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    c.damage(file);
    // Read before the store opens the file, because opening moves it away.
    const std::string damaged = ReadFile(file);

    platform::LogCapture log;
    platform::SqlitePreferences p(file);
    EXPECT_TRUE(p.Keys().empty());
    p.SetInt("Tutorial", 1);
    EXPECT_EQ(p.GetInt("Tutorial"), 1);

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      // A match at position 0 tests for the prefix. Names with -wal are skipped, so a log file
      // moved along with the database does not count as a second copy.
      if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
        kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), damaged);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, file.string()));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, kept[0].string()));
  }
}

// A save text whose every byte depends on n, so a mix of two saves cannot pass as either.
std::string SaveText(int n) {
  std::string s = "n=" + std::to_string(n) + ";";
  // The letter repeats every 26 saves, so the number stands at both ends too: 27 gives "n=27;",
  // 9000 times "b", then ";n=27".
  s.append(9000, static_cast<char>('a' + n % 26));
  s += ";n=" + std::to_string(n);
  return s;
}

// Returns -1 for an empty text or one without the prefix. atoi stops at the semicolon, so
// "n=27;bbb" gives 27.
int ParseSaveNumber(const std::string& s) {
  if (s.rfind("n=", 0) != 0) return -1;
  return std::atoi(s.c_str() + 2);
}

// A child process writes numbered saves without end and reports each finished number through a
// pipe. The parent kills it at a different point in each of six rounds, reopens the same file, and
// compares what was saved with the last number reported.
TEST(SqlitePreferences, KilledWriterLeavesACompleteValue) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  int start = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never returns into the test framework.
      close(fds[0]);
      try {
        platform::SqlitePreferences p(file);
        for (int n = start + 1;; ++n) {
          // The checks below rely on this order: text first, then counter, then the report. A
          // number in the pipe therefore means that both writes had returned.
          p.SetString("saveKey", SaveText(n));
          p.SetInt("counter", n);
          if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
        }
      } catch (...) {
        // _exit skips the exit handlers and the flushing of buffers that the child inherited from
        // the test process.
        _exit(2);
      }
    }
    // While the parent held a write end of its own, read would never see the end of the pipe, and
    // the loop after the kill would hang.
    close(fds[1]);
    // Let a few thousand writes go by (a different number each round), then kill mid-stride.
    const int killAfter = 1000 + 400 * round;
    int reported = start, n = 0;
    while (reported < start + killAfter && read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    // The parent wakes at about the same moment of the writer's loop each time; a pause that
    // differs per round moves the kill across the whole write.
    usleep(static_cast<useconds_t>(40 + 85 * round));
    // SIGKILL cannot be caught, so the writer gets no chance to finish or clean up. The loop that
    // follows drains the numbers still in the pipe, so that reported ends up as the last one sent.
    kill(child, SIGKILL);
    while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended early: " << status;

    platform::SqlitePreferences p(file);
    const std::string saved = p.GetString("saveKey");
    // A missing or malformed value gives -1, and the comparison below then fails, since
    // SaveText(-1) starts with "n=-1".
    const int savedN = ParseSaveNumber(saved);
    EXPECT_EQ(saved, SaveText(savedN)) << "torn value";
    // Everything the writer reported as done is there; at most the write in flight is extra.
    EXPECT_TRUE(savedN == reported || savedN == reported + 1) << savedN << " vs " << reported;
    const int counter = p.GetInt("counter", -1);
    // A kill between the two writes leaves the counter one behind the text, for example 1499
    // beside save 1500.
    EXPECT_TRUE(counter == savedN || counter == savedN - 1) << counter << " vs " << savedN;
    // The next round goes on from the number on disk, which may be one more than the last one
    // reported.
    start = savedN;
  }
}

}  // namespace
