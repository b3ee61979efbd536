// Kills at every write of a launch through the first-run tutorial. A file layer beneath SQLite
// (support/recording_vfs.h) logs every step the store takes on disk while a player who quit the
// tutorial once launches again and plays it through with a joystick script; the data dir is then
// rebuilt as a kill just before each of those steps leaves it (the store's files, and the
// analytics written so far), and the game is launched on it. Whatever the moment of the kill:
//  - a tutorial whose completion was reported never runs again, on a fresh farm or any other;
//  - "first_game_launch" is reported once for the data dir, never again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "garden/tutorial_completion.h"
#include "platform/log/log.h"
#include "support/recording_vfs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::Disk;
using test_support::RecordingVfs;

constexpr const char* kStore = "prefs.sqlite3";
constexpr const char* kAnalytics = "analytics.jsonl";

app::Options Launch(const fs::path& dir, bool scripted) {
  app::Options o;
  o.headless = true;
  o.seed = 1;
  o.dataDir = dir.string();
  o.level = std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json";
  if (scripted) o.inputFile = std::string(CLOUDACRE_SOURCE_DIR) + "/tests/cli/tutorial_input.txt";
  return o;
}

// The ids of the analytics lines, in order.
std::vector<std::string> Ids(const std::string& jsonl) {
  std::vector<std::string> ids;
  const std::string tag = "\"id\":\"";
  for (std::size_t at = jsonl.find(tag); at != std::string::npos; at = jsonl.find(tag, at)) {
    at += tag.size();
    const std::size_t end = jsonl.find('"', at);
    ids.push_back(jsonl.substr(at, end - at));
  }
  return ids;
}

bool Has(const std::vector<std::string>& ids, const char* id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t n = fs::file_size(file, ec);
  return ec ? 0 : n;
}

TEST(KillTest, AKillAtAnyWriteOfALaunchThroughTheTutorialNeitherReplaysItNorReportsTheFirstLaunchTwice) {
  platform::Log::SetQuiet(true);
  const fs::path root = test_support::MakeTempDir("cloudacre-kill");
  const fs::path live = root / "live", again = root / "again";
  fs::create_directories(live);
  RecordingVfs vfs;
  vfs.watched = live;

  // The first launch: the player quits during the tutorial.
  {
    app::Session first(Launch(live, true));
    for (int i = 0; i < 5 * 60; ++i) first.Frame(1.0f / 60);
  }
  const Disk before = Disk::Of(live, {kStore, std::string(kStore) + "-wal", std::string(kStore) + "-journal"});

  // The second launch, recorded: it empties the store, plays the tutorial through and goes on a
  // little. The analytics file's size is noted before every step.
  std::vector<std::uintmax_t> analyticsAt;
  vfs.onStep = [&] { analyticsAt.push_back(SizeOf(live / kAnalytics)); };
  vfs.recording = true;
  {
    app::Session second(Launch(live, true));
    for (int i = 0; i < 40 * 60 && !TutorialCompletion::Stored(); ++i) second.Frame(1.0f / 60);
    ASSERT_TRUE(TutorialCompletion::Stored()) << "the scripted player finishes the tutorial";
    for (int i = 0; i < 60; ++i) second.Frame(1.0f / 60);
  }
  vfs.recording = false;
  vfs.onStep = nullptr;
  analyticsAt.push_back(SizeOf(live / kAnalytics));  // a kill after the last step
  const std::string analytics = *test_support::ReadFile(live / kAnalytics);
  const std::vector<std::string> all = Ids(analytics);
  ASSERT_EQ(std::count(all.begin(), all.end(), "first_game_launch"), 1);
  ASSERT_TRUE(Has(all, "tutorial_completed"));
  ASSERT_GT(vfs.steps.size(), 100u);

  int replays = 0, firstLaunchAgain = 0;
  std::string firstReplay, firstDouble;
  Disk disk = before;
  for (std::size_t k = 0; k <= vfs.steps.size(); ++k) {
    if (k > 0) disk.Apply(vfs.steps[k - 1]);
    fs::remove_all(again);
    fs::create_directories(again);
    disk.LayOutKilled(again);
    const std::string sent = analytics.substr(0, static_cast<std::size_t>(analyticsAt[k]));
    std::ofstream(again / kAnalytics, std::ios::binary) << sent;
    const std::vector<std::string> sentBefore = Ids(sent);

    bool tutorialDone = false;
    {
      app::Session relaunch(Launch(again, false));
      relaunch.Frame(1.0f / 60);
      relaunch.Frame(1.0f / 60);
      tutorialDone = Velbrook::Bootstrap::CurrentGameData()->completedTutorial;
    }
    const std::vector<std::string> ids = Ids(*test_support::ReadFile(again / kAnalytics));
    const std::vector<std::string> relaunched(ids.begin() + static_cast<std::ptrdiff_t>(sentBefore.size()), ids.end());
    const std::string where = "a kill before step " + std::to_string(k) + " of " + std::to_string(vfs.steps.size()) +
                              " (the last event sent: " + (sentBefore.empty() ? "none" : sentBefore.back()) + ")";
    if (Has(sentBefore, "tutorial_completed") && (!tutorialDone || Has(relaunched, "tutorial_started"))) {
      if (replays++ == 0) firstReplay = where;
    }
    if (std::count(ids.begin(), ids.end(), "first_game_launch") != 1) {
      if (firstLaunchAgain++ == 0) firstDouble = where;
    }
  }
  EXPECT_EQ(replays, 0) << "kills after which a completed tutorial ran again; the first: " << firstReplay;
  EXPECT_EQ(firstLaunchAgain, 0) << "kills after which first_game_launch was reported again; the first: "
                                 << firstDouble;
  platform::Log::SetQuiet(false);
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
