// The program's own session on the shipped level: how a window starts, relaunches on one data
// dir, and a restart of the game inside the running program.
#include "app/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/options.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/save_extension.h"
#include "framework/installers/player_data_installer.h"
#include "framework/ui/save_notice.h"
#include "garden/garden_bed_component.h"
#include "money/money_barn.h"
#include "money/money_block.h"
#include "money/money_block_element.h"
#include "platform/log/log.h"
#include "platform/scene/ref.h"
#include "player/player_component.h"
#include "support/recording_vfs.h"
#include "tutorial/engine/tutorial_system.h"
#include "workers/worker_component.h"

namespace {

namespace fs = std::filesystem;

// A fresh data dir per test, removed afterwards.
struct DataDir {
  fs::path path;
  explicit DataDir(const char* name)
      : path(fs::path(::testing::TempDir()) / (std::string("cloudacre_session_") + name)) {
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

// Money earned and not in the balance yet: the crop blocks the workers carry, the money blocks on
// the barn's stack and those whose crediting piece is still flying to the cloud.
int CarriedMoney() {
  int v = 0;
  for (const auto& w : Game().Workers)
    if (w) v += w->moneyFromBlocks;
  return v;
}
int BarnMoney(bool stackOnly = false) {
  auto* barn = Velbrook::Bootstrap::Instance->scene().FindObjectOfType<MoneyBarn>();
  int v = 0;
  for (const auto& ref : barn->moneyBlocks)
    if (MoneyBlock* b = ref.Get()) v += b->moneyElements.back()->cost;
  if (stackOnly) return v;
  for (MoneyBlock* b : barn->moneyBlocksPool->pooledObjects)
    if (b->gameObject()->activeInHierarchy() && b->moneyElements.back()->moving) v += b->moneyElements.back()->cost;
  return v;
}

struct QuietLog {
  QuietLog() { platform::Log::SetQuiet(true); }
  ~QuietLog() { platform::Log::SetQuiet(false); }
};

TEST(SessionTest, AWindowStartsANewPlayerInTheTutorialAndSkippingItIsLeftToDesignersAndTests) {
  QuietLog quiet;
  {
    DataDir dir("window");
    // What a player starts: the window with no options (here with the built-in player steering).
    app::Options o = Parse({"--data-dir", dir.path.string(), "--autopilot"});
    ASSERT_FALSE(o.skipTutorial);
    app::Session s(o);
    Play(s, 1);
    auto* tutorial = Velbrook::Bootstrap::Instance->scene().FindObjectOfType<Snippets::Tutorial::TutorialSystem>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->CurrentStep(), nullptr) << "a new player is in the tutorial";
    EXPECT_EQ(tutorial->CurrentStep()->ClassName(), "BuyGardenBedStep");
    EXPECT_FALSE(Game().completedTutorial);
    Play(s, 60);
    EXPECT_TRUE(Game().completedTutorial) << "the built-in player follows the arrow through it";
    EXPECT_GE(WateredOrGrown(), 1) << "the cloud waters the beds it bought: the farm does not stall";
  }
  {
    DataDir dir("window_skip");
    app::Options o = Parse({"--data-dir", dir.path.string(), "--skip-tutorial"});
    app::Session s(o);
    Play(s, 0.1);
    EXPECT_TRUE(Game().completedTutorial) << "--skip-tutorial starts past it, in a window too";
  }
  EXPECT_FALSE(Parse({"--headless", "--seconds", "1"}).skipTutorial);
  EXPECT_FALSE(Parse({"--screenshot", "x.png", "--seconds", "1"}).skipTutorial);
  EXPECT_TRUE(Parse({"--headless", "--seconds", "1", "--skip-tutorial"}).skipTutorial);
  // The option that kept the first-run rules in a window while the tutorial was missing is gone.
  app::Options gone;
  std::string error;
  const char* argv[] = {"cloudacre", "--tutorial"};
  EXPECT_FALSE(app::ParseOptions(2, argv, gone, error));
  EXPECT_NE(error.find("unknown option \"--tutorial\""), std::string::npos) << error;
}

// The relaunch: twenty seconds of play, then a second launch on the same data dir. The
// first run ends with beds grown or growing and little money; the second must harvest them.
TEST(SessionTest, GrownBedsRestoredAtALaunchAreHarvestedAndTheFarmGrowsOn) {
  QuietLog quiet;
  DataDir dir("relaunch");
  const app::Options o =
      Parse({"--headless", "--seconds", "1", "--autopilot", "--skip-tutorial", "--data-dir", dir.path.string()});
  int boughtBefore = 0;
  {
    app::Session first(o);
    Play(first, 20);
    boughtBefore = Player().totalBoughtGardens;
  }
  app::Session second(o);
  Play(second, 0.1);
  std::vector<GardenBedComponent*> grown;
  for (GardenBedComponent* bed : Game().GardenBedComponents)
    if (bed->GardenBedData->IsGrowth) grown.push_back(bed);
  ASSERT_FALSE(grown.empty()) << "the first run left a crop grown or growing, restored grown";
  ASSERT_EQ(Player().totalBoughtGardens, boughtBefore);
  const int money = Player().Money;
  // A restored crop is cut like one that grew during play: within seconds a worker claims it.
  bool claimed = false;
  for (int frame = 0; frame < 5 * 60 && !claimed; ++frame) {
    second.Frame(1.0f / 60);
    for (GardenBedComponent* bed : grown) claimed = claimed || bed->GardenBedData->Harvesting;
  }
  EXPECT_TRUE(claimed) << "a worker went for a restored grown bed";
  Play(second, 300);
  EXPECT_GT(Player().Money + 0, money) << "crops were sold";
  EXPECT_GE(Player().totalBoughtGardens, boughtBefore + 3) << "and the farm kept growing";
}

// Bootstrap.GameRestart in the program: the old farm goes, a new one is built from the level and
// the saved record, and play goes on.
TEST(SessionTest, AGameRestartRebuildsTheFarmFromTheSavedRecordAndPlayGoesOn) {
  QuietLog quiet;
  DataDir dir("restart");
  const app::Options o =
      Parse({"--headless", "--seconds", "1", "--autopilot", "--skip-tutorial", "--data-dir", dir.path.string()});
  app::Session s(o);
  Play(s, 90);
  const platform::Ref<Velbrook::Bootstrap> before(Velbrook::Bootstrap::Instance);
  const platform::Ref<PlayerComponent> oldCloud(s.farm().cloud);
  const int bought = Player().totalBoughtGardens;
  const int workers = static_cast<int>(Game().Workers.size());
  const std::size_t objects = s.engine().scene.ObjectCount();
  std::vector<bool> boughtBeds;
  for (GardenBedComponent* bed : Game().GardenBedComponents) boughtBeds.push_back(bed->GardenBedData->IsBought);
  ASSERT_GE(bought, 2);

  Velbrook::Bootstrap::Instance->GameRestart(0);
  const int money = Player().Money;  // as saved by the restart
  s.Frame(1.0f / 60);                // the scene is rebuilt after this frame's updates
  s.Frame(1.0f / 60);                // and starts in the next
  ASSERT_NE(Velbrook::Bootstrap::Instance, nullptr);
  EXPECT_FALSE(before) << "the old Bootstrap is gone; a new one started the game again";
  EXPECT_FALSE(oldCloud) << "and so is the old farm";
  EXPECT_NE(s.farm().cloud, nullptr);
  EXPECT_EQ(s.restarts(), 1);
  EXPECT_EQ(Player().totalBoughtGardens, bought);
  EXPECT_EQ(Player().Money, money);
  EXPECT_EQ(static_cast<int>(Game().Workers.size()), workers);
  std::vector<bool> boughtAfter;
  for (GardenBedComponent* bed : Game().GardenBedComponents) boughtAfter.push_back(bed->GardenBedData->IsBought);
  EXPECT_EQ(boughtAfter, boughtBeds);
  EXPECT_LT(s.engine().scene.ObjectCount(), objects * 3 / 2) << "the old farm is gone, not doubled";
  Play(s, 120);
  EXPECT_GT(Player().totalBoughtGardens, bought) << "the restarted farm plays on";
}

// Crops in the workers' backpacks and money at the barn belong to the player: a relaunch keeps
// their value, stacked at the barn again as one block.
TEST(SessionTest, MoneyCarriedByWorkersOrLeftAtTheBarnIsStillThereAfterARelaunch) {
  QuietLog quiet;
  DataDir dir("uncollected");
  const app::Options o =
      Parse({"--headless", "--seconds", "1", "--autopilot", "--skip-tutorial", "--data-dir", dir.path.string()});
  int pending = 0, money = 0;
  {
    app::Session first(o);
    // The record's count follows every harvest, sale, stacked block and credit.
    for (int second = 0; second < 120; ++second) {
      Play(first, 1);
      ASSERT_EQ(Player().UncollectedMoney, CarriedMoney() + BarnMoney()) << "at " << second << " s";
    }
    // Play on until workers carry crops and the barn holds money at the same moment.
    for (int second = 0; second < 600 && !(CarriedMoney() > 0 && BarnMoney() > 0); ++second) Play(first, 1);
    pending = CarriedMoney() + BarnMoney();
    money = Player().Money;
    ASSERT_GT(CarriedMoney(), 0);
    ASSERT_GT(BarnMoney(), 0);
    Velbrook::Bootstrap::SaveGame();  // the moment the game is closed, as a page hidden on a phone
  }
  app::Session second(o);
  Play(second, 1.0 / 60);
  EXPECT_EQ(Player().Money, money);
  EXPECT_EQ(CarriedMoney(), 0) << "the workers start with empty backpacks";
  EXPECT_EQ(BarnMoney(true), pending) << "what they carried and what lay at the barn waits there";
  EXPECT_EQ(Player().UncollectedMoney, pending);
  for (int t = 0; t < 60; ++t) {
    Play(second, 1);
    ASSERT_EQ(Player().UncollectedMoney, CarriedMoney() + BarnMoney()) << "at " << t << " s after the relaunch";
  }
}

// One game per data dir, inside one program as between programs: a second session on the dir of
// a running one stops at its start with the message, before it opens the store; once the first
// has ended the dir is free.
TEST(SessionTest, ASecondSessionOnTheDataDirOfARunningOneStopsAtItsStart) {
  QuietLog quiet;
  DataDir dir("one_game");
  const app::Options o = Parse({"--headless", "--seconds", "1", "--skip-tutorial", "--data-dir", dir.path.string()});
  {
    app::Session first(o);
    Play(first, 1);
    try {
      app::Session second(o);
      ADD_FAILURE() << "a second game started on the data dir of a running one";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("another cloudacre is playing with the data dir"), std::string::npos)
          << e.what();
    }
    Play(first, 1);
    EXPECT_EQ(first.saveFailures(), 0) << "the first plays on undisturbed";
  }
  app::Session after(o);
  Play(after, 1);
  EXPECT_EQ(after.saveFailures(), 0);
}

// The program on a disk that fills up in the middle of a game: the game plays on, the store keeps
// the record it last took, the screen shows the line and the log says so once; once the disk has
// room the next save writes the game as it stands and the line goes. The run's figures count the
// refused saves.
TEST(SessionTest, WhileTheDiskRefusesSavesTheGamePlaysOnSaysSoAndSavesAgainWhenItCan) {
  QuietLog quiet;
  DataDir dir("disk_full");
  fs::create_directories(dir.path);
  test_support::RecordingVfs vfs;
  vfs.watched = dir.path;
  app::Session s(Parse({"--headless", "--seconds", "1", "--skip-tutorial", "--autopilot", "--seed", "3", "--data-dir",
                        dir.path.string()}));
  Play(s, 30);
  Velbrook::SaveNotice& notice = *s.farm().saveNotice;
  EXPECT_FALSE(notice.Shown());
  EXPECT_FALSE(notice.line->activeInHierarchy());
  EXPECT_EQ(s.saveFailures(), 0);
  Velbrook::Bootstrap::SaveGame();
  const int moneyKept = Player().Money, bedsKept = Player().totalBoughtGardens;

  vfs.refuse = SQLITE_FULL;
  platform::LogCapture log;
  Play(s, 90);
  EXPECT_GT(s.saveFailures(), 10) << "every save tried";
  EXPECT_TRUE(notice.Shown());
  EXPECT_TRUE(notice.line->activeInHierarchy());
  int says = 0;
  for (const auto& line : log.Lines()) says += line.text.find("cannot be saved on this device") != std::string::npos;
  EXPECT_EQ(says, 1);
  EXPECT_GT(Player().totalBoughtGardens, bedsKept) << "the game plays on";
  Velbrook::PlayerData stored;
  ASSERT_EQ(Velbrook::SaveExtension::TryLoad("saveKey", stored, nullptr), Velbrook::SaveExtension::LoadStatus::Loaded);
  EXPECT_EQ(stored.Money, moneyKept) << "the store keeps the record it last took";
  EXPECT_EQ(stored.totalBoughtGardens, bedsKept);
  EXPECT_NE(s.SummaryJson(120, 7200).find("\"saveFailures\":" + std::to_string(s.saveFailures())), std::string::npos);

  vfs.refuse = SQLITE_OK;
  const int failures = s.saveFailures();
  Play(s, 6);  // the periodic save comes at least every 5 s
  EXPECT_EQ(s.saveFailures(), failures);
  EXPECT_FALSE(notice.Shown());
  EXPECT_FALSE(notice.line->activeInHierarchy());
  Velbrook::Bootstrap::SaveGame();
  ASSERT_EQ(Velbrook::SaveExtension::TryLoad("saveKey", stored, nullptr), Velbrook::SaveExtension::LoadStatus::Loaded);
  EXPECT_EQ(stored.Money, Player().Money);
  EXPECT_EQ(stored.totalBoughtGardens, Player().totalBoughtGardens);
}

}  // namespace
