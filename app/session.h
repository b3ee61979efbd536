// Session: one run of the game: the engine, the stores it keeps in the data dir, and the scene.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/catch_up.h"
#include "app/data_dir.h"
#include "app/input_script.h"
#include "app/options.h"
#include "level/farm_builder.h"
#include "level/level.h"
#include "level/level_data.h"
#include "platform/audio/audio.h"
#include "platform/core/subscriptions.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/storage/preferences.h"

namespace app {

class Session {
 public:
  // Opens the stores in the data dir and builds the scene. Throws std::runtime_error with a clear
  // message when something the run needs cannot be had. While the session lives it is the scene
  // loader of Bootstrap.GameRestart: a restart builds the farm again from the level and the
  // saved record, as a relaunch does.
  explicit Session(const Options& options);
  ~Session();

  // One frame of dt seconds: the player's frame. A headless run's clock moves on by dt.
  void Frame(float dt);
  // One frame of the time away being played out (the clock stands: that time has passed).
  void CatchUpFrame();

  // The time away. A launch that finds the tutorial done and a time of leaving in the store begins
  // playing the time since then (capped by the level's away.maxSeconds) before its first frame;
  // the web page does the same with the time it was hidden (Return). catchUp() is the one under
  // way, if any; away() what the last one did.
  CatchUp* catchUp() { return catchUp_.get(); }
  const AwayReport& away() const { return away_; }
  // Plays all of the time away there is to play now (headless).
  void CatchUpAll();
  // Called by the catch-up when it ends: the player's drivers of the joystick take over.
  void CatchUpEnded(const AwayReport& report);
  // The page was shown again after `awaySeconds` hidden: that time is played out too.
  void Return(double awaySeconds);

  // Counts of the run: crops harvested, beds the water workers watered.
  long long harvested() const { return harvested_; }
  long long wateredByWaterWorkers() const { return wateredBeds_ - wateredByCloud_; }

  platform::Engine& engine() { return *engine_; }
  const level::Farm& farm() const { return farm_; }
  // The program's assets folder, and the level file a run uses when none is given.
  static std::string DefaultAssetsDir();
  static std::string DefaultLevelPath();
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Saves the store took, and saves it refused (each refusal is an error in the log).
  int saves() const;
  int saveFailures() const;
  // Restarts the game has had in this session.
  int restarts() const { return restarts_; }
  // The one-line JSON figures of the run so far: money, beds, workers, upgrade levels, water
  // workers and their levels, the beds watered by the cloud and by the water workers, saves, the
  // live scene objects (now, at most, after the first frame), where the cloud is, and the stored
  // "Tutorial" key (1 once the first-run tutorial is done).
  std::string SummaryJson(double seconds, long long frames) const;
  // Writes how many live scene objects carry each name, most common first.
  void DumpObjects(std::ostream& out) const;
  // The session's listeners to the game's signals (its counts): they leave with the session.
  platform::Subscriptions& subscriptions() { return subscriptions_; }

 private:
  // The farm from the level, then the driver of the joystick (the autopilot or the script).
  void BuildScene();
  // The time away at this launch, from the stored time of leaving; begins the catch-up.
  void BeginLaunchCatchUp();
  void BeginCatchUp(double awaySeconds);
  // The autopilot or the script: off while the time away is played.
  platform::Component* driver_ = nullptr;
  // Bootstrap.GameRestart's scene loader: the old scene goes, a new one is built.
  void ReloadScene();

  Options options_;
  std::filesystem::path dataDir_;
  std::unique_ptr<DataDirLock> lock_;  // held until the store is closed
  std::unique_ptr<platform::Preferences> prefs_;
  std::unique_ptr<platform::AnalyticsSink> analytics_;
  std::unique_ptr<platform::Haptics> haptics_;
  std::unique_ptr<platform::Audio> audio_;
  std::unique_ptr<platform::Engine> engine_;
  level::Level level_;
  level::LevelData data_;
  level::Farm farm_;
  std::vector<InputStep> script_;
  int restarts_ = 0;
  int minMoney_ = 0;
  std::size_t maxObjects_ = 0;
  std::size_t startObjects_ = 0;  // the scene the level builds, after its first frame
  bool started_ = false;
  long long wateredBeds_ = 0;  // waterings completed, by the cloud or a water worker
  long long wateredByCloud_ = 0;
  long long harvested_ = 0;
  std::unique_ptr<CatchUp> catchUp_;
  AwayReport away_;
  // Last: its listeners leave before anything they count goes.
  platform::Subscriptions subscriptions_;
};

}  // namespace app
