// The program's own session on the shipped level: how a window starts, relaunches on one data
// dir, and a restart of the game inside the running program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "framework/bootstrap/bootstrap.h"
#include "garden/garden_bed_component.h"
#include "platform/log/log.h"
#include "workers/worker_component.h"

namespace {

namespace fs = std::filesystem;

// A fresh data dir per test, removed afterwards.
struct DataDir {
  fs::path path;
  explicit DataDir(const char* name) : path(fs::path(::testing::TempDir()) / (std::string("cloudacre_session_") + name)) {
    fs::remove_all(path);
  }
  ~DataDir() { fs::remove_all(path); }
};

app::Options Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"cloudacre"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
  o.level = std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json";
  return o;
}

void Play(app::Session& s, double seconds) {
  for (long i = 0, n = static_cast<long>(seconds * 60); i < n; ++i) s.Frame(1.0f / 60);
}

Velbrook::PlayerData& Player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
Velbrook::GameData& Game() { return *Velbrook::Bootstrap::Instance->GameData(); }

int WateredOrGrown() {
  int n = 0;
  for (GardenBedComponent* bed : Game().GardenBedComponents)
    n += bed->GardenBedData->Watered || bed->GardenBedData->IsGrowth ? 1 : 0;
  return n;
}

struct QuietLog {
  QuietLog() { platform::Log::SetQuiet(true); }
  ~QuietLog() { platform::Log::SetQuiet(false); }
};

TEST(SessionTest, AWindowStartsPastTheNotYetBuiltTutorialUnlessAskedForTheFirstRunRules) {
  QuietLog quiet;
  {
    DataDir dir("window");
    // What a player starts: the window with no options (here with the built-in player steering).
    app::Options o = Parse({"--data-dir", dir.path.string(), "--autopilot"});
    app::Session s(o);
    Play(s, 30);
    EXPECT_TRUE(Game().completedTutorial);
    EXPECT_GE(Player().totalBoughtGardens, 1);
    EXPECT_GE(WateredOrGrown(), 1) << "the cloud waters the beds it bought: the farm does not stall";
  }
  {
    DataDir dir("window_tutorial");
    app::Options o = Parse({"--data-dir", dir.path.string(), "--autopilot", "--tutorial"});
    app::Session s(o);
    Play(s, 30);
    EXPECT_FALSE(Game().completedTutorial) << "--tutorial keeps the first-run rules for designers";
    EXPECT_EQ(WateredOrGrown(), 0);
  }
  // Headless runs are tools: they keep the first-run rules unless told to skip them.
  EXPECT_FALSE(Parse({"--headless", "--seconds", "1"}).skipTutorial);
  EXPECT_TRUE(Parse({"--headless", "--seconds", "1", "--skip-tutorial"}).skipTutorial);
  EXPECT_TRUE(Parse({"--screenshot", "x.png", "--seconds", "1"}).skipTutorial);
  app::Options both;
  std::string error;
  const char* argv[] = {"cloudacre", "--tutorial", "--skip-tutorial"};
  EXPECT_FALSE(app::ParseOptions(3, argv, both, error));
  EXPECT_NE(error.find("--tutorial"), std::string::npos) << error;
}

}  // namespace
