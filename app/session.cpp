#include "app/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <stdexcept>

#include "app/autopilot.h"
#include "app/input_script.h"
#include "feedback/welcome_back_screen.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/installers/player_data_installer.h"
#include "framework/signals/signals.h"
#include "framework/ui/catch_up_progress.h"
#include "garden/garden_bed_watering_system.h"
#include "garden/tutorial_completion.h"
#include "level/items_demo_builder.h"
#include "platform/audio/openal_audio.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/loop/frame_pacer.h"
#include "platform/loop/wall_clock.h"
#include "platform/random/random.h"
#include "platform/resources/resources.h"
#include "player/player_component.h"
#ifdef __EMSCRIPTEN__
#include "platform/storage/web_preferences.h"
#else
#include "platform/storage/sqlite_preferences.h"
#endif

namespace app {

Session::Session(const Options& options) : options_(options), dataDir_(ResolveDataDir(options.dataDir)) {
  // Read everything the run needs before anything is opened, so a bad file stops it cleanly.
  if (!options_.itemsDemo) data_ = level::LoadLevelFile(options_.level ? *options_.level : DefaultLevelPath());
  if (options_.inputFile) script_ = LoadInputScript(*options_.inputFile);
#ifdef __EMSCRIPTEN__
  // In the browser the save lives in localStorage; haptics are the phone's vibration.
  prefs_ = std::make_unique<platform::WebPreferences>();
  analytics_ = std::make_unique<platform::NullAnalytics>();
  haptics_ = std::make_unique<platform::WebHaptics>();
  audio_ = std::make_unique<platform::OpenAlAudio>();
#else
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) throw std::runtime_error("cannot create the data dir " + dataDir_.string() + ": " + ec.message());
  lock_ = std::make_unique<DataDirLock>(dataDir_);
  prefs_ = std::make_unique<platform::SqlitePreferences>(dataDir_ / platform::SqlitePreferences::kDefaultFileName);
  analytics_ = std::make_unique<platform::FileAnalytics>(dataDir_ / "analytics.jsonl");
  {
    // The desktop has no vibration: a window run writes what a phone would play to the log.
    auto haptics = std::make_unique<platform::RecordingHaptics>();
    haptics->log = !options_.headless;
    haptics_ = std::move(haptics);
  }
  // A window plays its sound; a headless run (tests, bots, benchmarks) plays into nothing.
  if (options_.headless)
    audio_ = std::make_unique<platform::NullAudio>();
  else
    audio_ = std::make_unique<platform::OpenAlAudio>();
#endif
  platform::Preferences::SetCurrent(prefs_.get());
  platform::Analytics::SetCurrent(analytics_.get());
  platform::Haptics::SetCurrent(haptics_.get());
  platform::Audio::SetCurrent(audio_.get());
  platform::Random::Seed(options_.seed);
  platform::Resources::SetRoot(DefaultAssetsDir());
  if (options_.skipTutorial) TutorialCompletion::Store();

  engine_ = std::make_unique<platform::Engine>();
  // Every completed watering starts a crop; those of the cloud are counted by its watering system.
  platform::Signals::Get<CultureGrowthSignal>().Subscribe([this](GardenBedComponent*) { ++wateredBeds_; }, this);
  platform::Signals::Get<CultureCollectedSignal>().Subscribe([this] { ++harvested_; }, this);
  BuildScene();
  Velbrook::Bootstrap::SceneLoader() = [this](int) { ReloadScene(); };
  if (!options_.itemsDemo) BeginLaunchCatchUp();
}

void Session::BeginLaunchCatchUp() {
  // The start-up has run (the scene's components woke): an unfinished tutorial emptied the store,
  // and nothing is played then (the tutorial starts over on a fresh farm anyway).
  if (!TutorialCompletion::Stored()) return;
  std::string stored;
  if (!prefs_->GetString(Velbrook::PlayerDataInstaller::saveTimeKey, stored)) {
    if (prefs_->HasKey(Velbrook::PlayerDataInstaller::saveKey))
      platform::Log::Info("time away: the saved game has no time of leaving; nothing to play");
    return;
  }
  char* end = nullptr;
  const double leftAt = std::strtod(stored.c_str(), &end);
  if (stored.empty() || !end || *end != '\0' || !std::isfinite(leftAt)) {
    platform::Log::Warning("time away: the stored time of leaving \"" + stored.substr(0, 40) +
                           "\" is not a time; nothing to play");
    return;
  }
  BeginCatchUp(platform::WallClock::Now() - leftAt);
}

void Session::BeginCatchUp(double awaySeconds) {
  std::string why;
  const double seconds = SecondsToPlay(awaySeconds, farm_.awayMaxSeconds, &why);
  if (!why.empty()) platform::Log::Info("time away: " + why);
  if (seconds <= 0) return;
  if (driver_) driver_->SetEnabled(false);
  catchUp_ = std::make_unique<CatchUp>(*this, awaySeconds, seconds);
}

void Session::CatchUpAll() {
  if (catchUp_) catchUp_->PlayAll();
}

void Session::CatchUpEnded(const AwayReport& report) {
  away_ = report;
  if (farm_.away.progress) farm_.away.progress->Hide();
  if (farm_.away.welcome)
    farm_.away.welcome->Welcome({report.seconds, report.played, report.harvested, report.watered, report.coinsAtBarn});
  if (driver_) {
    if (auto* script = dynamic_cast<ScriptedJoystick*>(driver_)) script->origin = engine_->time.time;
    driver_->SetEnabled(true);
  }
}

void Session::Return(double awaySeconds) {
  if (catchUp_ && !catchUp_->done()) return;  // still playing the last absence
  catchUp_.reset();
  const Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  if (!game || !game->completedTutorial) return;
  BeginCatchUp(awaySeconds);
}

std::string Session::DefaultAssetsDir() {
  if (const char* dir = std::getenv("CLOUDACRE_ASSETS"); dir && *dir) return dir;
#ifdef __EMSCRIPTEN__
  return "/assets";  // preloaded into the page's file system
#else
  namespace fs = std::filesystem;
  // Found from the program's own place, never from the source tree it was built from: beside it
  // in a build folder, <prefix>/share/cloudacre for an installed <prefix>/bin/cloudacre, or one
  // folder up.
  std::error_code ec;
  fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) return "assets";
  const fs::path installed = bin.parent_path() / "share" / "cloudacre";
  for (const fs::path& base : {bin / "assets", installed, bin.parent_path() / "assets"})
    if (fs::exists(base / "levels" / "farm.json")) return base.string();
  // None holds the level: the message about the missing file names the folder this program
  // would have.
  return (bin.filename() == "bin" ? installed : bin / "assets").string();
#endif
}

std::string Session::DefaultLevelPath() {
  return (std::filesystem::path(DefaultAssetsDir()) / "levels" / "farm.json").string();
}

Session::~Session() {
  Velbrook::Bootstrap::SceneLoader() = nullptr;
  catchUp_.reset();
  engine_.reset();
  platform::Audio::SetCurrent(nullptr);
  platform::Haptics::SetCurrent(nullptr);
  platform::Analytics::SetCurrent(nullptr);
  platform::Preferences::SetCurrent(nullptr);
}

void Session::BuildScene() {
  platform::Scene& scene = engine_->scene;
#ifndef __EMSCRIPTEN__
  // The item demonstration is the desktop program's; the page plays the farm (and is lighter
  // without it).
  if (options_.itemsDemo) {
    level::BuildItemsDemo(scene);
    return;
  }
#endif
  farm_ = level::BuildFarm(scene, level_, data_);
  if (auto* watering = scene.FindObjectOfType<GardenBedWateringSystem>(true))
    watering->onWatered.Subscribe([this] { ++wateredByCloud_; }, this);
  // The drivers of the joystick come after the scene, and run before it in every frame.
  platform::Joystick* stick = farm_.spine.joystick;
  driver_ = nullptr;
  if (options_.autopilot)
    driver_ = &scene.CreateObject("Autopilot")->AddComponent<Autopilot>(stick);
  else if (options_.inputFile)
    driver_ = &scene.CreateObject("InputScript")->AddComponent<ScriptedJoystick>(stick, script_);
}

void Session::ReloadScene() {
  // Runs after the frame's updates (Bootstrap hands it to RunLater), so nothing of the old scene
  // is running. Its records were saved by GameRestart; the new start loads them as a launch does.
  engine_->UnloadScene();
  BuildScene();
  ++restarts_;
}

int Session::saves() const { return farm_.spine.playerData ? farm_.spine.playerData->savesWritten() : 0; }
int Session::saveFailures() const { return farm_.spine.playerData ? farm_.spine.playerData->savesFailed() : 0; }

void Session::Frame(float dt) {
  // The time away comes before the player's next frame, however the program drives the session.
  if (catchUp_ && !catchUp_->done()) catchUp_->PlayAll();
  platform::WallClock::Advance(dt);
  engine_->Frame(dt);
  // Figures of the run: the lowest balance and the most scene objects alive at once.
  if (auto* boot = Velbrook::Bootstrap::Instance; boot && boot->PlayerData()) {
    int money = boot->PlayerData()->Money;
    minMoney_ = started_ ? std::min(minMoney_, money) : money;
    started_ = true;
  }
  maxObjects_ = std::max(maxObjects_, engine_->scene.ObjectCount());
  if (startObjects_ == 0) startObjects_ = engine_->scene.ObjectCount();
}

void Session::CatchUpFrame() {
  engine_->Frame(platform::FramePacer::FrameSeconds());
  maxObjects_ = std::max(maxObjects_, engine_->scene.ObjectCount());
  if (startObjects_ == 0) startObjects_ = engine_->scene.ObjectCount();
}

std::string Session::SummaryJson(double seconds, long long frames) const {
  const Velbrook::PlayerData* p = Velbrook::Bootstrap::CurrentPlayerData();
  const Velbrook::GameData* g = Velbrook::Bootstrap::CurrentGameData();
  auto level = [](const std::shared_ptr<UpgradeData>& u) { return u ? u->level : 0; };
  const platform::Vector3 cloud = farm_.cloud ? farm_.cloud->transform().position() : platform::Vector3{};
  // The level of each zone's water worker (-1: not bought yet).
  std::string levels = "[";
  if (p && p->waterWorkerZoneData)
    for (const auto& z : *p->waterWorkerZoneData) {
      if (levels.size() > 1) levels += ",";
      levels += std::to_string(z && (z->bought == 1 || z->workerLevel >= z->maxLevel) ? z->workerLevel : -1);
    }
  levels += "]";
  char line[1024];
  std::snprintf(line, sizeof line,
                "{\"seconds\":%.2f,\"frames\":%lld,\"money\":%d,\"minMoney\":%d,\"bedsBought\":%d,\"workers\":%d,"
                "\"upgrades\":{\"count\":%d,\"efficiency\":%d,\"capacity\":%d,\"cloud\":%d,\"flask\":%d,\"refill\":%d},"
                "\"waterWorkers\":%d,\"waterWorkerLevels\":%s,\"wateredByCloud\":%lld,\"wateredByWaterWorkers\":%lld,"
                "\"saves\":%d,\"saveFailures\":%d,\"objects\":%zu,\"maxObjects\":%zu,\"startObjects\":%zu,"
                "\"cloud\":[%.3f,%.3f,%.3f],\"tutorial\":%d,\"away\":%s}",
                seconds, frames, p ? p->Money : 0, minMoney_, p ? p->totalBoughtGardens : 0,
                g ? static_cast<int>(g->Workers.size()) : 0, p ? level(p->countUpgradeData) : 0,
                p ? level(p->efficentUpgradeData) : 0, p ? level(p->stackUpgradeData) : 0,
                p ? level(p->cloudSpaceUpgradeData) : 0, p ? level(p->waterAmountUpgradeData) : 0,
                p ? level(p->waterGainUpgradeData) : 0, g ? static_cast<int>(g->WaterWorkers.size()) : 0,
                levels.c_str(), wateredByCloud_, wateredBeds_ - wateredByCloud_, saves(), saveFailures(),
                engine_->scene.ObjectCount(), std::max(maxObjects_, engine_->scene.ObjectCount()), startObjects_,
                cloud.x, cloud.y, cloud.z, TutorialCompletion::Stored() ? 1 : 0, away_.Json().c_str());
  return line;
}

}  // namespace app

namespace app {

void Session::DumpObjects(std::ostream& out) const {
  std::map<std::string, int> counts;
  std::vector<const platform::GameObject*> stack(engine_->scene.roots().begin(), engine_->scene.roots().end());
  while (!stack.empty()) {
    const platform::GameObject* go = stack.back();
    stack.pop_back();
    ++counts[go->name + (go->activeInHierarchy() ? "" : " (hidden)")];
    for (auto* c : go->children()) stack.push_back(c);
  }
  std::vector<std::pair<int, std::string>> sorted;
  for (auto& [name, n] : counts) sorted.push_back({n, name});
  std::sort(sorted.rbegin(), sorted.rend());
  for (auto& [n, name] : sorted) out << n << " " << name << "\n";
}

}  // namespace app
