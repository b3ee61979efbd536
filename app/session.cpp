#include "app/session.h"

#include <cstdio>
#include <stdexcept>

#include "framework/bootstrap/bootstrap.h"
#include "platform/random/random.h"
#include "platform/storage/sqlite_preferences.h"

namespace app {

Session::Session(const Options& options) : options_(options), dataDir_(ResolveDataDir(options.dataDir)) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) throw std::runtime_error("cannot create the data dir " + dataDir_.string() + ": " + ec.message());
  prefs_ = std::make_unique<platform::SqlitePreferences>(dataDir_ / platform::SqlitePreferences::kDefaultFileName);
  platform::Preferences::SetCurrent(prefs_.get());
  analytics_ = std::make_unique<platform::FileAnalytics>(dataDir_ / "analytics.jsonl");
  platform::Analytics::SetCurrent(analytics_.get());
  haptics_ = std::make_unique<platform::RecordingHaptics>();
  platform::Haptics::SetCurrent(haptics_.get());
  platform::Random::Seed(options_.seed);
  if (options_.skipTutorial) prefs_->SetInt("Tutorial", 1);

  engine_ = std::make_unique<platform::Engine>();
  BuildScene();
}

Session::~Session() {
  engine_.reset();
  platform::Haptics::SetCurrent(nullptr);
  platform::Analytics::SetCurrent(nullptr);
  platform::Preferences::SetCurrent(nullptr);
}

void Session::BuildScene() {
  platform::Scene& scene = engine_->scene;
  scene.BeginBuild();
  spine_ = level::BuildSpine(scene, level_);
  scene.EndBuild();
  // Count the saves of the run (Bootstrap has woken, its events exist).
  Velbrook::Bootstrap::Instance->SaveEvent.Subscribe([this] { ++saves_; });
}

void Session::Frame(float dt) { engine_->Frame(dt); }

std::string Session::SummaryJson(double seconds, long long frames) const {
  const Velbrook::PlayerData* p = Velbrook::Bootstrap::Instance ? Velbrook::Bootstrap::Instance->PlayerData() : nullptr;
  char line[256];
  std::snprintf(line, sizeof line, "{\"seconds\":%.2f,\"frames\":%lld,\"money\":%d,\"bedsBought\":%d,\"saves\":%d}",
                seconds, frames, p ? p->Money : 0, p ? p->totalBoughtGardens : 0, saves_);
  return line;
}

}  // namespace app
