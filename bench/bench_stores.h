// The stores a benchmark's farm runs with: preferences in memory, analytics dropped, haptics
// recorded, quiet logs; installed for as long as the object lives.
#pragma once

#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/log/log.h"
#include "platform/storage/memory_preferences.h"

namespace bench {

struct BenchStores {
  platform::MemoryPreferences prefs;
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
