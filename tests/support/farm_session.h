// FarmSession: one headless run of a whole farm in the test process, with a memory store (which a
// test may fill with a saved game first) and, optionally, the autopilot at the stick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/save_extension.h"
#include "framework/installers/player_data_installer.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/serialization/base64.h"
#include "platform/storage/memory_preferences.h"

namespace test_support {

inline std::string ShippedLevelPath() { return std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json"; }

// The saved text of a record, as the game stores it under "saveKey".
inline std::string SaveText(const Velbrook::PlayerData& record) {
  std::vector<std::uint8_t> bytes;
  platform::WriteRecord(record, bytes);
  std::string text;
  platform::Base64Encode(bytes.data(), bytes.size(), text);
  return text;
}

struct FarmSession {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;

  // `store` runs on the empty store before the farm is built (put a saved game in it there).
  explicit FarmSession(const level::LevelData& data,
                       const std::function<void(platform::MemoryPreferences&)>& store = {}, bool autopilot = true,
                       std::uint64_t seed = 3) {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    prefs.SetInt("Tutorial", 1);
    if (store) store(prefs);
    platform::Random::Seed(seed);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets, data);
    if (autopilot) engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
  }
  ~FarmSession() {
    engine.reset();
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  FarmSession(const FarmSession&) = delete;
  FarmSession& operator=(const FarmSession&) = delete;

  void Frames(long n) {
    for (long i = 0; i < n; ++i) engine->Frame(1.0f / 60);
  }
  void Seconds(double s) { Frames(static_cast<long>(s * 60)); }
  Velbrook::PlayerData& player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
  Velbrook::GameData& game() { return *Velbrook::Bootstrap::Instance->GameData(); }
  // The record as it stands in the store now.
  bool Stored(Velbrook::PlayerData& out) {
    return Velbrook::SaveExtension::TryLoad(Velbrook::PlayerDataInstaller::saveKey, out, nullptr) ==
           Velbrook::SaveExtension::LoadStatus::Loaded;
  }
};

}  // namespace test_support
