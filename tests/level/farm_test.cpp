// The whole farm, built from the shipped level file and played by the autopilot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/states/game_state_component.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/text_label.h"
#include "platform/storage/memory_preferences.h"
#include "player/player_component.h"
#include "support/alloc_counter.h"
#include "support/glyph_list.h"

namespace {

struct FarmRun {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;

  explicit FarmRun(bool tutorialDone = true) {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    if (tutorialDone) prefs.SetInt("Tutorial", 1);
    platform::Random::Seed(3);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets,
                            level::LoadLevelFile(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json"));
    engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
  }
  ~FarmRun() {
    engine.reset();
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  void Seconds(double s) {
    for (long i = 0, n = static_cast<long>(s * 60); i < n; ++i) engine->Frame(1.0f / 60);
  }
  Velbrook::PlayerData& player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
};

TEST(FarmTest, TheSystemsStartInTheOrderTheirInitNeeds) {
  FarmRun run;
  run.Seconds(0.1);
  auto& names = run.farm.spine.gameState->systemNames;
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "InitializeIndexGardenBedSystem");
  auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(pos("MoneySystem"), pos("GameUISystem")) << "the UI shows the balance through the money system";
  EXPECT_EQ(Velbrook::Bootstrap::Instance->GameData()->PlayerComponent, run.farm.cloud);
}

TEST(FarmTest, ASteadyStateFrameOfTheWholeFarmAllocatesNothing) {
  FarmRun run;
  run.Seconds(60);  // beds bought, workers harvesting, money flying; every pool and buffer warmed up
  ASSERT_GE(run.player().totalBoughtGardens, 1);
  int saves = 0;
  Velbrook::Bootstrap::Instance->SaveEvent.Subscribe([&] { ++saves; });
  // Objects are made and destroyed where the game says so (a crop's plants and blocks, a hired
  // worker), and a save or an analytics event writes out; every other frame, with the cloud
  // flying, workers walking and swinging, blocks and money in flight, allocates nothing.
  int plainFrames = 0, allocatingFrames = 0;
  long firstAllocations = 0;
  for (int i = 0; i < 1200; ++i) {
    std::size_t objects = run.engine->scene.ObjectCount();
    int savesBefore = saves;
    std::size_t events = run.analytics.Events().size();
    long allocations = 0;
    {
      test_support::AllocationCounter counter;
      run.engine->Frame(1.0f / 60);
      allocations = counter.count();
    }
    bool plain = objects == run.engine->scene.ObjectCount() && saves == savesBefore &&
                 events == run.analytics.Events().size();
    if (!plain) continue;
    ++plainFrames;
    if (allocations > 0 && allocatingFrames++ == 0) firstAllocations = allocations;
  }
  EXPECT_EQ(allocatingFrames, 0) << "frames that allocated (the first one " << firstAllocations << " times)";
  EXPECT_GT(plainFrames, 600) << "most frames are plain play";
}

TEST(FarmTest, EveryTextTheFarmShowsIsDrawnFromTheGlyphList) {
  std::string error;
  const auto listed = test_support::ReadGlyphList(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/fonts/glyphs.txt", &error);
  ASSERT_TRUE(error.empty()) << error;
  // Five minutes of the autopilot's play: prices paid down, fields opening, money counted up,
  // upgrades bought. Every label's text, shown or hidden, is read twice a second.
  FarmRun run;
  std::set<std::string> texts, faults;
  std::vector<platform::TextLabel*> labels;
  for (int step = 0; step < 600; ++step) {
    run.Seconds(0.5);
    run.engine->scene.FindObjectsOfType(labels, true);
    for (const platform::TextLabel* label : labels) {
      if (!texts.insert(label->text()).second) continue;
      for (std::uint32_t cp : test_support::Unlisted(label->text(), listed))
        faults.insert(test_support::CodepointName(cp) + " in \"" + label->text() + "\"");
    }
  }
  EXPECT_GE(run.player().totalBoughtGardens, 5);
  EXPECT_GT(texts.size(), 50u) << "prices, balances and signs change as the farm grows";
  for (const auto& f : faults) ADD_FAILURE() << f << " is not in assets/fonts/glyphs.txt";
}

TEST(FarmTest, WithoutTheTutorialDoneTheCloudBuysButCannotWater) {
  FarmRun run(false);
  run.Seconds(20);
  EXPECT_GE(run.player().totalBoughtGardens, 1);
  for (GardenBedComponent* bed : Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents)
    EXPECT_FALSE(bed->GardenBedData->Watered);
  EXPECT_TRUE(run.prefs.HasKey("NotFirstLaunch"));
  EXPECT_NE(std::find(run.analytics.DesignIds().begin(), run.analytics.DesignIds().end(), "first_game_launch"),
            run.analytics.DesignIds().end());
}

}  // namespace
