// Saving must not touch the heap once its buffers are warm (a save can happen in any frame).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/serialization/base64.h"
#include "platform/serialization/cbor_writer.h"
#include "platform/storage/memory_preferences.h"
#include "platform/storage/sqlite_preferences.h"
#include "serialization_test_records.h"
#include "support/alloc_counter.h"

namespace {

using test_support::AllocationCounter;

TEST(WarmBuffers, RecordAndBase64EncodingDoNotAllocate) {
  serialization_test::PlayerData player = serialization_test::FullPlayer();
  std::vector<uint8_t> bytes;
  std::string text;
  std::vector<uint8_t> decoded;
  // This first round grows the three buffers to the size they need. It comes before the counter is
  // made, so its allocations are not counted.
  platform::WriteRecord(player, bytes);
  platform::Base64Encode(bytes.data(), bytes.size(), text);
  ASSERT_TRUE(platform::Base64Decode(text, decoded));
  // Kept to show that the second write used the same storage and did not just replace it.
  const uint8_t* bytesBefore = bytes.data();

  player.Money -= 1000;  // same shape, different values, as in a later save
  AllocationCounter counter;
  platform::WriteRecord(player, bytes);
  platform::Base64Encode(bytes.data(), bytes.size(), text);
  bool ok = platform::Base64Decode(text, decoded);
  // Results are taken into locals first and checked afterwards, so that the test macros do their
  // work after the count has been read.
  long allocations = counter.count();
  EXPECT_TRUE(ok);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(bytes.data(), bytesBefore);
}

TEST(WarmBuffers, PreferencesStringsReuseStorage) {
  const std::string key = "saveKey";
  // The second value is shorter than the first, so it fits into the room that 4000 characters have
  // already made in the store and in out.
  const std::string big(4000, 'a'), smaller(3000, 'b');
  std::string out;

  platform::MemoryPreferences memory;
  memory.SetString(key, big);
  memory.GetString(key, out);
  {
    AllocationCounter counter;
    memory.SetString(key, smaller);
    memory.GetString(key, out);
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_EQ(out, smaller);

  // The process id keeps test processes running side by side out of each other's directory.
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("prefs_alloc_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    // Lives in its own block, so the store is closed before its directory is removed below.
    platform::SqlitePreferences sqlite(dir / "prefs.sqlite3");
    sqlite.SetString(key, big);
    sqlite.GetString(key, out);
    AllocationCounter counter;
    sqlite.SetString(key, smaller);
    sqlite.GetString(key, out);
    EXPECT_EQ(counter.count(), 0);
  }
  EXPECT_EQ(out, smaller);
  std::filesystem::remove_all(dir);
}

}  // namespace
