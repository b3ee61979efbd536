// The whole farm, built from the shipped level file and played by the autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/autopilot.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/states/game_state_component.h"
#include "garden/garden_bed_component.h"
#include "garden/nearest_bed_search.h"
#include "level/farm_builder.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "platform/render/text_label.h"
#include "platform/storage/memory_preferences.h"
#include "platform/time/time.h"
#include "player/player_component.h"
#include "support/alloc_counter.h"
#include "support/farm_session.h"
#include "support/glyph_list.h"
#include "support/scene_churn.h"
#include "tutorial/tutorial_finger.h"
#include "upgrades/upgrade_ui_refs.h"
#include "upgrades/water_flask_upgrade_system.h"
#include "waterworkers/water_worker_component.h"
#include "workers/worker_backpack.h"
#include "workers/worker_component.h"
#include "workers/worker_upgrade_system.h"

namespace {

const level::LevelData& Shipped() {
  static const level::LevelData data = level::LoadLevelFile(test_support::ShippedLevelPath());
  return data;
}

struct FarmRun {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;

  explicit FarmRun(bool tutorialDone = true, std::uint64_t seed = 3, bool autopilot = true,
                   const level::LevelData& data = Shipped()) {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    if (tutorialDone) prefs.SetInt("Tutorial", 1);
    platform::Random::Seed(seed);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets, data);
    if (autopilot) engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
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

// The farms the steady frames are taken on: the shipped one, and variants whose prices send play
// down other roads (zones whose levels come sooner, beds that grow dear fast, a crew that grows
// fast), each with different moments for a large collection, a hire, a zone's next level.
struct FarmVariant {
  const char* name;
  void (*change)(level::LevelData&);
};
const FarmVariant kFarmVariants[] = {
    {"Shipped", [](level::LevelData&) {}},
    {"CheapZones",
     [](level::LevelData& d) {
       for (level::WaterWorkerZoneDef& z : d.waterWorkers.zones) z.defaultCost = std::max(1, z.defaultCost / 3);
     }},
    {"DearBeds", [](level::LevelData& d) { d.costFactor = 1.6f; }},
    {"QuickHires", [](level::LevelData& d) { d.workers.count.upgradeIncreaseRate = 1.3f; }},
};

// Over many seeds of each farm: each plays a different game (a large collection at the barn, many
// money pieces flying at once, come at a different moment of each).
class FarmSteadyFrameTest : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  const level::LevelData& Data() {
    const FarmVariant& v = kFarmVariants[std::get<0>(GetParam())];
    data_ = Shipped();
    v.change(data_);
    return data_;
  }
  std::uint64_t Seed() const { return static_cast<std::uint64_t>(std::get<1>(GetParam())); }

 private:
  level::LevelData data_;
};

// Counts the frames of plain play, and those of them that allocated. A frame is not plain when
// objects are made, go or start (a crop's plants and blocks, a hired worker and its first frame),
// or when a save or an analytics event writes out.
struct SteadyFrames {
  FarmRun& run;
  int saves = 0, plain = 0, allocating = 0;
  long firstAllocations = 0;
  explicit SteadyFrames(FarmRun& r) : run(r) {
    Velbrook::Bootstrap::Instance->SaveEvent.Subscribe([this] { ++saves; });
  }
  // One frame; `more` may declare it not plain; returns whether it was plain.
  template <class More>
  bool Frame(More&& more) {
    const test_support::SceneChurn churn(run.engine->scene);
    const int savesBefore = saves;
    const std::size_t events = run.analytics.Events().size();
    long allocations = 0;
    {
      test_support::AllocationCounter counter;
      run.engine->Frame(1.0f / 60);
      allocations = counter.count();
    }
    bool isPlain = !churn.Changed() && saves == savesBefore && events == run.analytics.Events().size();
    isPlain = more() && isPlain;
    if (!isPlain) return false;
    ++plain;
    if (allocations > 0 && allocating++ == 0) firstAllocations = allocations;
    return true;
  }
};

TEST_P(FarmSteadyFrameTest, ASteadyStateFrameOfTheWholeFarmAllocatesNothing) {
  FarmRun run(true, Seed(), true, Data());
  run.Seconds(60);  // beds bought, workers harvesting, money flying; every pool and buffer warmed up
  ASSERT_GE(run.player().totalBoughtGardens, 1);
  // Every plain frame, with the cloud flying, workers walking and swinging, blocks and money in
  // flight, allocates nothing.
  SteadyFrames frames(run);
  for (int i = 0; i < 1200; ++i) frames.Frame([] { return true; });
  EXPECT_EQ(frames.allocating, 0) << "frames that allocated (the first one " << frames.firstAllocations << " times)";
  EXPECT_GT(frames.plain, 600) << "most frames are plain play";
}

// The same with water workers at work: a rich farm buys its zones' workers and their levels in
// its first four minutes; then the water workers walk to dry beds, water them and refill at
// their zones, and no steady frame allocates.
TEST_P(FarmSteadyFrameTest, WithWaterWorkersWalkingWateringAndRefillingAFrameAllocatesNothing) {
  FarmRun run(true, Seed(), true, Data());
  run.engine->Frame(1.0f / 60);
  run.player().Money = 1000000;
  run.Seconds(240);
  // The crew is hired and upgraded and every backpack has carried its load once; what is bought
  // from now on is paid from the harvest.
  run.player().Money = 0;
  run.Seconds(20);
  Velbrook::GameData& game = *Velbrook::Bootstrap::Instance->GameData();
  ASSERT_GE(game.WaterWorkers.size(), 2u) << "the zones sold their workers";
  std::size_t mostRoots = run.engine->scene.roots().size();
  std::vector<int> mostCarried;
  for (const auto& ref : game.Workers) mostCarried.push_back(ref ? ref->workerBackpack->blocksInside : 0);
  SteadyFrames frames(run);
  int walking = 0, watering = 0, refilling = 0;
  // Forty seconds: each water worker refills at its zone a few times.
  for (int i = 0; i < 2400; ++i) {
    const bool plain = frames.Frame([&] {
      // A backpack holding more blocks than it ever did, or more blocks sold at once than ever
      // (they leave the backpack for the scene's top level), grows a list once: the upgraded crew
      // carries more than in its first minutes.
      bool more = true;
      if (run.engine->scene.roots().size() > mostRoots) {
        mostRoots = run.engine->scene.roots().size();
        more = false;
      }
      mostCarried.resize(game.Workers.size(), 0);
      for (std::size_t k = 0; k < game.Workers.size(); ++k)
        if (WorkerComponent* w = game.Workers[k].Get(); w && w->workerBackpack->blocksInside > mostCarried[k]) {
          mostCarried[k] = w->workerBackpack->blocksInside;
          more = false;
        }
      return more;
    });
    if (!plain) continue;
    for (const auto& ref : game.WaterWorkers) {
      WaterWorkerComponent* w = ref.Get();
      if (!w) continue;
      walking += !w->watering && !w->reloading && w->animator->GetBool("Running") ? 1 : 0;
      watering += w->watering ? 1 : 0;
      refilling += w->reloading ? 1 : 0;
    }
  }
  EXPECT_EQ(frames.allocating, 0) << "frames that allocated (the first one " << frames.firstAllocations << " times)";
  EXPECT_GT(frames.plain, 900) << "most frames are plain play";
  EXPECT_GT(walking, 100);
  EXPECT_GT(watering, 100);
  EXPECT_GT(refilling, 30);
}

std::string FarmSteadyFrameName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(kFarmVariants[std::get<0>(info.param)].name) + "_" + std::to_string(std::get<1>(info.param));
}
INSTANTIATE_TEST_SUITE_P(Seeds, FarmSteadyFrameTest, ::testing::Combine(::testing::Values(0), ::testing::Range(1, 25)),
                         FarmSteadyFrameName);
INSTANTIATE_TEST_SUITE_P(Variants, FarmSteadyFrameTest,
                         ::testing::Combine(::testing::Range(1, 4), ::testing::Range(1, 9)), FarmSteadyFrameName);

TEST(FarmTest, EveryTextTheFarmShowsIsDrawnFromTheGlyphList) {
  std::string error;
  const auto listed =
      test_support::ReadGlyphList(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/fonts/glyphs.txt", &error);
  ASSERT_TRUE(error.empty()) << error;
  // Five minutes of the autopilot's play from a new player's start: the tutorial's captions,
  // prices paid down, fields opening, money counted up, upgrades bought. Every label's text, shown
  // or hidden, is read twice a second.
  FarmRun run(false);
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

// A new player's farm keeps the first-run rules until the tutorial is done: no rain before its
// water step, the tutorial fingers on the hire and cloud buttons (the hire's until the hire). Once
// it is done the fingers stay hidden.
TEST(FarmTest, DuringTheTutorialTheCloudWatersOnlyAfterItsWaterStepAndTheFingersShow) {
  FarmRun run(false, 1);
  run.engine->Frame(1.0f / 60);  // the game starts
  Velbrook::GameData& game = *Velbrook::Bootstrap::Instance->GameData();
  platform::Scene& scene = run.engine->scene;
  auto* hireFinger = dynamic_cast<TutorialFinger*>(
      scene.FindObjectOfType<WorkerUpgradeSystem>(true)->countUpgrade.upgradeUiRefs->tutorialFinger.Get());
  auto* cloudFinger = dynamic_cast<TutorialFinger*>(
      scene.FindObjectOfType<WaterFlaskUpgradeSystem>(true)->cloudSpaceUpgrade.upgradeUiRefs->tutorialFinger.Get());
  ASSERT_TRUE(hireFinger && cloudFinger);
  int wateredEarly = 0, fingersMissing = 0, fingersAfter = 0;
  bool done = false;
  for (int frame = 0; frame < 120 * 60 && !(done && frame > 100 * 60); ++frame) {
    run.engine->Frame(1.0f / 60);
    if (!game.completetedWaterGainStep)
      for (GardenBedComponent* bed : game.GardenBedComponents)
        wateredEarly +=
            bed->GardenBedData->Watered || bed->GardenBedData->IsGrowth || bed->GardenBedData->WaterTime > 0;
    if (!game.completedTutorial) {
      const bool hired = run.player().countUpgradeData->level >= 1;
      fingersMissing += !cloudFinger->gameObject()->activeSelf() || (!hired && !hireFinger->gameObject()->activeSelf());
    } else {
      done = true;
      fingersAfter += hireFinger->gameObject()->activeSelf() || cloudFinger->gameObject()->activeSelf();
    }
  }
  EXPECT_TRUE(done) << "the autopilot plays the tutorial through";
  EXPECT_EQ(wateredEarly, 0) << "frames with rain before the water step";
  EXPECT_EQ(fingersMissing, 0);
  EXPECT_EQ(fingersAfter, 0);
  EXPECT_TRUE(run.prefs.HasKey("NotFirstLaunch"));
  EXPECT_NE(std::find(run.analytics.DesignIds().begin(), run.analytics.DesignIds().end(), "first_game_launch"),
            run.analytics.DesignIds().end());
}

// Half an hour of the autopilot on the shipped farm (beds 2.4 apart): the workers never get
// stuck. No worker stands still for long while a grown bed waits unclaimed, and every claimed bed
// has a worker on its way to it or cutting it.
TEST(FarmTest, InHalfAnHourNoWorkerGetsStuckAndNoClaimedBedIsLeftWithoutItsWorker) {
  FarmRun run;
  run.engine->Frame(1.0f / 60);  // the game starts
  Velbrook::GameData& game = *Velbrook::Bootstrap::Instance->GameData();
  struct Watch {
    platform::Vector3 at{};
    double stillSince = 0;
  };
  std::vector<Watch> watch;
  std::vector<double> orphanSince;
  int stuck = 0, orphaned = 0;
  double worstStill = 0, worstOrphan = 0;
  const double kStill = 8;   // longer than the longest harvest (seven hits at the slowest swing)
  const double kOrphan = 1;  // a claim is taken by the worker that goes there at once
  for (int tick = 0; tick < 30 * 60 * 10; ++tick) {  // every tenth of a second
    for (int f = 0; f < 6; ++f) run.engine->Frame(1.0f / 60);
    const double now = platform::Time::time();
    bool unclaimedGrown = false;
    for (GardenBedComponent* bed : game.GardenBedComponents)
      unclaimedGrown = unclaimedGrown || (bed->GardenBedData->IsGrowth && !bed->GardenBedData->Harvesting);
    watch.resize(game.Workers.size(), Watch{{}, now});
    for (std::size_t i = 0; i < game.Workers.size(); ++i) {
      WorkerComponent* w = game.Workers[i].Get();
      if (!w) continue;
      const platform::Vector3 p = w->transform().position();
      if (platform::Vector3::Distance(p, watch[i].at) > 0.01f || !unclaimedGrown) watch[i] = {p, now};
      const double still = now - watch[i].stillSince;
      worstStill = std::max(worstStill, still);
      if (still > kStill && stuck++ < 5)
        ADD_FAILURE() << "at " << now << " s worker " << i << " has stood still " << still
                      << " s while a grown bed waits unclaimed";
    }
    orphanSince.resize(game.GardenBedComponents.size(), -1);
    for (std::size_t b = 0; b < game.GardenBedComponents.size(); ++b) {
      GardenBedComponent* bed = game.GardenBedComponents[b];
      bool tended = !bed->GardenBedData->Harvesting;
      for (const auto& ref : game.Workers)
        if (WorkerComponent* w = ref.Get();
            w && w->runningToCulture &&
            platform::Vector3::Distance(w->targetMovePos, bed->transform().position()) < 0.45f)
          tended = true;
      if (tended) {
        orphanSince[b] = -1;
        continue;
      }
      if (orphanSince[b] < 0) orphanSince[b] = now;
      worstOrphan = std::max(worstOrphan, now - orphanSince[b]);
      if (now - orphanSince[b] > kOrphan && orphaned++ < 5)
        ADD_FAILURE() << "at " << now << " s bed " << b << " is claimed but no worker goes there";
    }
  }
  EXPECT_EQ(stuck, 0) << "checks that found a stuck worker (the longest stand " << worstStill << " s)";
  EXPECT_EQ(orphaned, 0) << "checks that found a claimed bed without its worker (the longest " << worstOrphan << " s)";
  EXPECT_GE(game.Workers.size(), 4u) << "the crew grew over the half hour";
  EXPECT_GE(run.player().totalBoughtGardens, 15);
}

struct PaidShare {
  int paid;  // of a price of 400
};

// On the shipped farm (its time to buy, its beds' triggers), a bed that holds part of its price
// from an earlier visit pays the rest in the time to buy's share of what is left, plus half a
// second per 100 coins, after the ring's second: what was paid shortens the payment.
TEST(FarmTest, ABedPartlyPaidBeforePaysTheRestInItsShareOfTheTimeToBuy) {
  level::LevelData data = level::LoadLevelFile(test_support::ShippedLevelPath());
  data.fields.at(0).cost = 400;
  for (PaidShare c : {PaidShare{0}, PaidShare{100}, PaidShare{300}}) {
    SCOPED_TRACE(std::to_string(c.paid) + " of 400 paid");
    test_support::FarmSession s(data, {}, false);
    s.Frames(1);
    GardenBedComponent* bed = s.game().GardenBedComponents.at(0);
    ASSERT_EQ(bed->GardenBedData->Cost, 400);
    bed->GardenBedData->CurrentSpendMoney = c.paid;
    s.player().Money = 10000;
    const platform::Vector3 at = bed->transform().position();
    const platform::Vector3 cloud = s.farm.cloud->transform().position();
    s.farm.cloud->transform().SetPosition({at.x, cloud.y, at.z});
    int frames = 0;
    while (!bed->GardenBedData->IsBought && frames < 600) {
      s.Frames(1);
      ++frames;
    }
    const int remaining = 400 - c.paid;
    const double pay = data.timeToBuy * remaining / 400.0 + remaining / 200.0;
    EXPECT_NEAR(frames, 60 * (1 + pay), 4) << "the ring's second and " << pay << " s of paying";
    EXPECT_EQ(s.player().Money, 10000 - remaining);
  }
}

// The shipped farm's beds stand 2.4 apart and a bought bed's trigger is 1.8 wide: a worker's
// swinging blade must reach the bed its worker came for, and no other. Every open bed is kept
// grown for five minutes while six workers harvest them from wherever they come.
TEST(FarmTest, OnTheShippedFarmABladeCutsOnlyTheBedItsWorkerCameFor) {
  FarmRun run(true, 3, false);
  run.engine->Frame(1.0f / 60);
  Velbrook::GameData& game = *Velbrook::Bootstrap::Instance->GameData();
  auto* hiring = run.engine->scene.FindObjectOfType<WorkerUpgradeSystem>();
  ASSERT_NE(hiring, nullptr);
  for (int i = 0; i < 5; ++i) hiring->SpawnWorker();
  std::vector<GardenBedComponent*> beds;
  for (GardenBedComponent* bed : game.GardenBedComponents)
    if (bed->gameObject()->activeInHierarchy()) beds.push_back(bed);
  ASSERT_EQ(beds.size(), 6u) << "the wheat field: two rows of three, 2.4 apart";
  auto regrow = [&] {
    for (GardenBedComponent* bed : beds) {
      GardenBedData& r = *bed->GardenBedData;
      if (r.IsGrowth) continue;
      r.IsBought = true;
      bed->SetMaterial(true);
      r.IsGrowth = true;
      bed->HarvestStateChanged();  // as the growth does: the workers' search learns of it
      bed->ResetCultureHits();
    }
    WorkerComponent::RetargetIdle(game.Workers);
  };
  std::vector<int> hits(beds.size());
  int rightHits = 0, wrongHits = 0, harvests = 0;
  regrow();
  for (std::size_t b = 0; b < beds.size(); ++b) hits[b] = beds[b]->cultureHitsToCollect;
  std::vector<platform::Vector3> cutting;  // where the workers stood swinging before a frame
  for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
    cutting.clear();
    for (const auto& ref : game.Workers)
      if (WorkerComponent* w = ref.Get(); w && w->harvesting) cutting.push_back(w->targetMovePos);
    run.engine->Frame(1.0f / 60);
    for (std::size_t b = 0; b < beds.size(); ++b) {
      const int now = beds[b]->cultureHitsToCollect;
      if (now == hits[b]) continue;
      if (now < hits[b]) {
        bool cutter = false;  // a worker stood at this bed, swinging at it
        for (const platform::Vector3& target : cutting)
          cutter = cutter || platform::Vector3::Distance(target, beds[b]->transform().position()) < 0.45f;
        (cutter ? rightHits : wrongHits) += hits[b] - now;
        if (now == 0) ++harvests;
      }
      hits[b] = now;
    }
    if (frame % 60 == 0) {
      regrow();
      for (std::size_t b = 0; b < beds.size(); ++b) hits[b] = beds[b]->cultureHitsToCollect;
    }
  }
  EXPECT_EQ(wrongHits, 0) << "hits on a bed no worker was cutting (of " << rightHits + wrongHits << ")";
  EXPECT_GE(harvests, 60) << "the crew kept cutting all along";
}

// The workers choose their next bed through a search kept up to date by growth, claims, harvests
// and the restore at a launch; on the shipped farm it must choose what a scan of every bed chooses,
// from anywhere, at any moment: a saved farm with every bed grown, restored at the launch (more
// than the first worker can cut, so the search has choices), played for ten minutes, then by a
// crew of six for five more.
TEST(FarmTest, OnTheShippedFarmTheWorkersSearchChoosesWhatAScanOfTheBedsChooses) {
  auto check = [](Velbrook::GameData& game, std::uint64_t& seed, int& found) {
    const auto& beds = game.GardenBedComponents;
    std::vector<platform::Vector3> points;
    for (const auto& ref : game.Workers)
      if (WorkerComponent* w = ref.Get()) points.push_back(w->transform().position());
    for (int k = 0; k < 4; ++k) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      points.push_back({static_cast<float>(seed >> 40 & 63) - 20, 0, static_cast<float>(seed >> 50 & 63) - 20});
    }
    for (const platform::Vector3& from : points) {
      const int expected = NearestBedSearch::Scan(
          static_cast<int>(beds.size()), from, [&beds](int i) { return beds[i]->Harvestable(); },
          [&beds](int i) { return beds[i]->transform().position(); });
      GardenBedComponent* chosen = GardenBedComponent::NearestHarvestable(beds, from);
      if (chosen != (expected == NearestBedSearch::kNone ? nullptr : beds[expected])) {
        ADD_FAILURE() << "at " << platform::Time::time() << " s from (" << from.x << ", " << from.z << ")";
        return false;
      }
      found += expected != NearestBedSearch::kNone;
    }
    return true;
  };
  const level::LevelData level = level::LoadLevelFile(test_support::ShippedLevelPath());
  auto grownFarm = [&level](platform::MemoryPreferences&) {
    Velbrook::PlayerData p;
    p.IsInitializedGardenBedDatas = true;
    p.completedTutorial = true;  // a returning player
    p.GardenBedDatas.emplace();
    int beds = 0;
    for (const auto& field : level.fields) beds += static_cast<int>(field.beds.size());
    for (int i = 0; i < beds; ++i) {
      auto b = std::make_shared<GardenBedData>();
      b->Index = i;
      b->IsBought = b->Watered = b->IsGrowth = true;
      p.GardenBedDatas->push_back(b);
    }
    Velbrook::SaveExtension::Save(p, "saveKey");
  };
  std::uint64_t seed = 11;
  int found = 0;
  {
    test_support::FarmSession run(level, grownFarm);
    run.Frames(1);  // the launch restores every bed grown
    ASSERT_EQ(run.player().totalBoughtGardens, static_cast<int>(run.game().GardenBedComponents.size()));
    if (!check(run.game(), seed, found)) return;
    auto* hiring = run.engine->scene.FindObjectOfType<WorkerUpgradeSystem>();
    ASSERT_NE(hiring, nullptr);
    if (run.game().Workers.empty()) hiring->SpawnWorker();  // the farm starts with nobody hired
    run.Frames(1);                                          // the first worker claims a bed
    int restored = 0;
    for (GardenBedComponent* bed : run.game().GardenBedComponents) restored += bed->Harvestable();
    EXPECT_EQ(restored, static_cast<int>(run.game().GardenBedComponents.size()) - 1);
    if (!check(run.game(), seed, found)) return;
    for (int frame = 0; frame < 15 * 60 * 60; ++frame) {
      if (frame == 10 * 60 * 60)
        for (int i = 0; i < 5; ++i) hiring->SpawnWorker();
      run.Frames(1);
      if (frame % 10 == 0 && !check(run.game(), seed, found)) return;
    }
  }
  EXPECT_GT(found, 1000) << "grown beds waited often enough to be chosen";
}

}  // namespace
