// The stores a benchmark's farm runs with: preferences in memory (counting the writes of the
// saved game), analytics dropped, haptics recorded, quiet logs; installed while the object lives.
#pragma once

#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/log/log.h"
#include "platform/storage/memory_preferences.h"

namespace bench {

// Memory preferences that count how often the saved game ("saveKey") is written.
class CountingPreferences final : public platform::Preferences {
 public:
  using Preferences::GetString;
  int GetInt(const std::string& key, int def = 0) override { return store.GetInt(key, def); }
  bool SetInt(const std::string& key, int value) override { return store.SetInt(key, value); }
  bool GetString(const std::string& key, std::string& out) override { return store.GetString(key, out); }
  bool SetString(const std::string& key, std::string_view value) override {
    if (key == "saveKey") ++saveWrites;
    return store.SetString(key, value);
  }
  bool HasKey(const std::string& key) override { return store.HasKey(key); }
  void DeleteKey(const std::string& key) override { store.DeleteKey(key); }
  void DeleteAll() override { store.DeleteAll(); }
  std::vector<std::string> Keys() override { return store.Keys(); }

  platform::MemoryPreferences store;
  long saveWrites = 0;
};

struct BenchStores {
  CountingPreferences prefs;
  platform::NullAnalytics analytics;
  platform::RecordingHaptics haptics;

  BenchStores() {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    platform::Log::SetQuiet(true);
  }
  ~BenchStores() {
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  BenchStores(const BenchStores&) = delete;
  BenchStores& operator=(const BenchStores&) = delete;
};

}  // namespace bench
