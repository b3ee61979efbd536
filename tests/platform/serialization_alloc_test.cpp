// Saving must not touch the heap once its buffers are warm (a save can happen in any frame).
// Allocations are counted by a replacement of the global operator new that counts only while a
// test asks it to. It is declared weak so that it cannot clash with another test program's
// replacement; if another one wins, the self-check below notices and the tests skip.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <unistd.h>

#include "platform/serialization/base64.h"
#include "platform/serialization/cbor_writer.h"
#include "platform/storage/memory_preferences.h"
#include "platform/storage/sqlite_preferences.h"
#include "serialization_test_records.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

__attribute__((weak)) void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Counts heap allocations made through operator new while it lives.
class AllocationCounter {
 public:
  AllocationCounter() {
    g_allocations = 0;
    g_counting = true;
  }
  ~AllocationCounter() { g_counting = false; }
  long Count() const { return g_allocations.load(); }
};

bool CounterWorks() {
  AllocationCounter counter;
  delete new volatile int(1);
  return counter.Count() == 1;
}

class WarmBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CounterWorks()) GTEST_SKIP() << "another operator new replacement is in use";
  }
};

TEST_F(WarmBuffers, RecordAndBase64EncodingDoNotAllocate) {
  serialization_test::PlayerData player = serialization_test::FullPlayer();
  std::vector<uint8_t> bytes;
  std::string text;
  std::vector<uint8_t> decoded;
  platform::WriteRecord(player, bytes);
  platform::Base64Encode(bytes.data(), bytes.size(), text);
  ASSERT_TRUE(platform::Base64Decode(text, decoded));
  const uint8_t* bytesBefore = bytes.data();

  player.Money -= 1000;  // same shape, different values, as in a later save
  AllocationCounter counter;
  platform::WriteRecord(player, bytes);
  platform::Base64Encode(bytes.data(), bytes.size(), text);
  bool ok = platform::Base64Decode(text, decoded);
  long allocations = counter.Count();
  EXPECT_TRUE(ok);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(bytes.data(), bytesBefore);
}

TEST_F(WarmBuffers, PreferencesStringsReuseStorage) {
  const std::string key = "saveKey";
  const std::string big(4000, 'a'), smaller(3000, 'b');
  std::string out;

  platform::MemoryPreferences memory;
  memory.SetString(key, big);
  memory.GetString(key, out);
  {
    AllocationCounter counter;
    memory.SetString(key, smaller);
    memory.GetString(key, out);
    EXPECT_EQ(counter.Count(), 0);
  }
  EXPECT_EQ(out, smaller);

  const auto dir = std::filesystem::path(::testing::TempDir()) / ("prefs_alloc_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    platform::SqlitePreferences sqlite(dir / "prefs.sqlite3");
    sqlite.SetString(key, big);
    sqlite.GetString(key, out);
    AllocationCounter counter;
    sqlite.SetString(key, smaller);
    sqlite.GetString(key, out);
    EXPECT_EQ(counter.Count(), 0);
  }
  EXPECT_EQ(out, smaller);
  std::filesystem::remove_all(dir);
}

}  // namespace
