// The first-run tutorial on the shipped farm: a new player's launch runs the six steps in order
// with their events; the sale step's camera; the cloud already in the barn at the sale; quitting
// halfway and starting over; a finished tutorial that never runs again; steps whose goal was
// reached before they began; beds on sale during it, the shipped prices leaving the second out of
// reach; and steady frames during it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "framework/bootstrap/bootstrap.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "level/level_data.h"
#include "money/money_barn.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/storage/memory_preferences.h"
#include "platform/time/time.h"
#include "player/input_system.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"
#include "support/alloc_counter.h"
#include "support/farm_session.h"
#include "support/scene_churn.h"
#include "tutorial/engine/tutorial_system.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_guide.h"
#include "workers/worker_component.h"
#include "workers/worker_upgrade_system.h"
#include "workers/workers_zone_component.h"

namespace {

using platform::Vector3;
using Snippets::Tutorial::TutorialSystem;

const std::vector<std::string> kTutorialIds = {"tutorial_started",
                                               "tutorial_step1_buying_garden",
                                               "tutorial_step2_getting_water",
                                               "tutorial_step3_watering_garden",
                                               "tutorial_step4_buying_worker",
                                               "tutorial_step5_worker_selling",
                                               "tutorial_step6_pick_money",
                                               "tutorial_completed"};

const level::LevelData& Shipped() {
  static const level::LevelData data = level::LoadLevelFile(test_support::ShippedLevelPath());
  return data;
}

// What stays on the phone between launches: the preferences store and the analytics sent.
struct Device {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  Device() {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    platform::Log::SetQuiet(true);
  }
  ~Device() {
    platform::Log::SetQuiet(false);
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  std::vector<std::string> Ids(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < analytics.Events().size(); ++i) out.push_back(analytics.Events()[i].id);
    return out;
  }
  double TimeOf(const std::string& id) const {
    for (const auto& e : analytics.Events())
      if (e.id == id) return e.t;
    return -1;
  }
};

// One launch of the shipped farm on the device; the built-in player at the stick, or a test that
// steers itself.
struct Launch {
  std::unique_ptr<platform::Engine> engine;
  level::Level assets;
  level::Farm farm;
  app::Autopilot* autopilot = nullptr;

  explicit Launch(bool withAutopilot, std::uint64_t seed = 1, const level::LevelData& data = Shipped()) {
    platform::Random::Seed(seed);
    engine = std::make_unique<platform::Engine>();
    farm = level::BuildFarm(engine->scene, assets, data);
    if (withAutopilot)
      autopilot = &engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
    farm.spine.joystick->SetScripted(true);
  }
  ~Launch() { engine.reset(); }

  void Frame() { engine->Frame(1.0f / 60); }
  void Seconds(double s) {
    for (long i = 0, n = static_cast<long>(s * 60); i < n; ++i) Frame();
  }
  // Plays frames until `done` holds (checked after each frame) or `seconds` have passed.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (long i = 0, n = static_cast<long>(seconds * 60); i < n; ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  bool UntilStep(const std::string& name, double seconds) {
    return Until([&] { return Current() == name; }, seconds);
  }

  Velbrook::GameData& game() { return *Velbrook::Bootstrap::Instance->GameData(); }
  Velbrook::PlayerData& player() { return *Velbrook::Bootstrap::Instance->PlayerData(); }
  template <class T>
  T& Find() {
    T* t = engine->scene.FindObjectOfType<T>(true);
    if (!t) throw std::runtime_error("no component of the wanted class in the scene");
    return *t;
  }
  TutorialSystem& Tutorial() { return Find<TutorialSystem>(); }
  // The class of the step that is current, or "" when none is.
  std::string Current() {
    Snippets::Tutorial::TutorialStep* s = Tutorial().CurrentStep();
    return s ? s->ClassName() : "";
  }
  platform::FollowCamera* TutorialCamera() {
    return Find<TutorialArrow>().gameObject()->GetComponentInChildren<platform::FollowCamera>(true);
  }
  Vector3 Cloud() { return farm.cloud->transform().position(); }
  // The bed the tutorial points at first.
  GardenBedComponent* FirstBed() {
    const Vector3 at = Shipped().tutorial.arrowPath.at(0);
    GardenBedComponent* best = nullptr;
    for (GardenBedComponent* b : game().GardenBedComponents)
      if (!best || (b->transform().position() - at).SqrLength() < (best->transform().position() - at).SqrLength())
        best = b;
    return best;
  }

  // The built-in player lets go of the stick; the test steers from here.
  void StopAutopilot() {
    autopilot->SetEnabled(false);
    farm.spine.joystick->SetScriptedAxes(0, 0);
  }
  // Steers the cloud in a straight line over the ground to `target` and stops there.
  bool FlyTo(Vector3 target, double seconds = 10) {
    bool arrived = Until(
        [&] {
          Vector3 d = target - Cloud();
          d.y = 0;
          const float dist = d.Length();
          if (dist < 0.15f) return true;
          const float speed = std::clamp(dist / 1.2f, 0.2f, 1.0f);
          farm.spine.joystick->SetScriptedAxes(d.x / dist * speed, d.z / dist * speed);
          return false;
        },
        seconds);
    farm.spine.joystick->SetScriptedAxes(0, 0);
    return arrived;
  }
};

std::vector<std::string> TutorialIdsOf(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  for (const std::string& id : ids)
    if (std::find(kTutorialIds.begin(), kTutorialIds.end(), id) != kTutorialIds.end()) out.push_back(id);
  return out;
}

bool PlacesHidden(Launch& run) {
  for (platform::GameObject* place : run.Find<TutorialArrow>().arrowPath->children())
    if (place->activeSelf()) return false;
  return !run.Find<TutorialArrow>().gameObject()->activeInHierarchy();
}

TEST(TutorialTest, ANewPlayersLaunchRunsTheSixStepsInOrderAndStoresTheEnd) {
  Device device;
  Launch run(true);
  std::vector<std::string> steps;
  run.Frame();
  run.Tutorial().OnStepBegin.Subscribe([&](Snippets::Tutorial::TutorialStep* s) { steps.push_back(s->ClassName()); });
  EXPECT_EQ(run.Current(), "BuyGardenBedStep") << "the first step begins at the start";
  EXPECT_FALSE(run.game().completedTutorial);
  ASSERT_TRUE(run.Until([&] { return run.game().completedTutorial; }, 120)) << "stuck in " << run.Current();

  EXPECT_EQ(steps, (std::vector<std::string>{"GetWaterStep", "WaterGardebBedStep", "BuyWorkerStep", "WorkerSellStep",
                                             "GetMoneyStep"}));
  const std::vector<std::string> ids = device.Ids();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], "first_game_launch");
  EXPECT_EQ(ids[1], "session_0") << "the session starts before the tutorial's first event";
  EXPECT_EQ(TutorialIdsOf(ids), kTutorialIds);
  EXPECT_EQ(device.prefs.GetInt("Tutorial"), 1);
  EXPECT_EQ(device.prefs.GetString("TutorialDataController"), "{\"CompletedNodes\":[\"FirstSteps\"]}");
  EXPECT_EQ(run.Current(), "") << "nothing more runs";
  EXPECT_TRUE(PlacesHidden(run)) << "the arrow and its places are gone";
  // After the tutorial the farm plays as usual: a sale pays what its crops are worth, and the
  // workers' upgrades report their purchases.
  EXPECT_EQ(run.player().totalBoughtGardens, 1);
  run.Seconds(90);
  EXPECT_GE(run.player().totalBoughtGardens, 2) << "beds are on sale again";
  EXPECT_FALSE(run.Find<TutorialGuide>().Guiding());
}

// Step 5: the view follows the worker hired in step 4 to the barn; at the sale it stays where the
// sale happened, and 2 s later the cloud's camera has the view again.
TEST(TutorialTest, TheSaleStepsCameraFollowsTheHiredWorkerThenHoldsAtTheSaleForTwoSeconds) {
  Device device;
  Launch run(true);
  ASSERT_TRUE(run.UntilStep("WorkerSellStep", 60)) << run.Current();
  run.StopAutopilot();
  platform::FollowCamera* camera = run.TutorialCamera();
  ASSERT_EQ(run.game().Workers.size(), 1u) << "the farm starts with nobody: the one worker is the one just hired";
  WorkerComponent* worker = run.game().Workers.back().Get();
  EXPECT_EQ(platform::FollowCamera::Live(), camera);
  EXPECT_EQ(camera->follow, &worker->transform());
  EXPECT_EQ(camera->lookAt, &worker->transform());

  // On the way the view keeps up with the worker (the camera eases after it, once it has come over
  // from the cloud).
  run.Seconds(2);
  ASSERT_EQ(run.Current(), "WorkerSellStep");
  double worst = 0;
  Vector3 saleAt{};
  ASSERT_TRUE(run.Until(
      [&] {
        if (run.Current() == "GetMoneyStep") {
          saleAt = worker->transform().position();
          return true;
        }
        // Where the rig wants the view, from the worker (held inside the level's camera area: on
        // the shipped farm, one point, so the view of the whole farm stays while the worker walks).
        const Vector3 want = camera->DesiredPosition();
        worst =
            std::max(worst, static_cast<double>((platform::Camera::main()->transform().position() - want).Length()));
        return false;
      },
      60));
  EXPECT_LT(worst, 2.5) << "the view follows the worker";
  ASSERT_NE(camera->follow, &worker->transform()) << "from the sale on, the view holds on the point of sale";
  EXPECT_EQ(camera->follow, camera->lookAt);
  EXPECT_LT((camera->follow->position() - saleAt).Length(), 0.2f);

  run.Seconds(1.85);
  EXPECT_EQ(platform::FollowCamera::Live(), camera) << "still at the point of sale";
  EXPECT_LT((camera->follow->position() - saleAt).Length(), 0.2f);
  EXPECT_GT((worker->transform().position() - saleAt).Length(), 1.0f) << "the worker walked on, the view did not";
  run.Seconds(0.25);
  EXPECT_EQ(platform::FollowCamera::Live(), run.farm.cloud->followCamera)
      << "2 s after the sale the cloud has the view";
  EXPECT_EQ(run.Current(), "GetMoneyStep") << "the money waits at the barn for the player";
}

// On a farm that has a worker before the tutorial, the sale step follows the one just hired.
TEST(TutorialTest, TheSaleStepFollowsTheWorkerHiredInTheHireStepNotOneThatWasThereBefore) {
  Device device;
  level::LevelData data = Shipped();
  data.workers.firstWorker = true;
  Launch run(true, 1, data);
  run.Frame();
  ASSERT_EQ(run.game().Workers.size(), 1u);
  WorkerComponent* before = run.game().Workers.front().Get();
  ASSERT_TRUE(run.UntilStep("WorkerSellStep", 60));
  ASSERT_EQ(run.game().Workers.size(), 2u);
  WorkerComponent* hired = run.game().Workers.back().Get();
  EXPECT_NE(hired, before);
  EXPECT_EQ(run.TutorialCamera()->follow, &hired->transform());
}

// The cloud waits in the barn when the worker sells: the sale completes step 5, begins step 6 and
// only then stacks its money, which the waiting cloud collects at once: step 6 and the tutorial
// complete in the same moment.
TEST(TutorialTest, WhenTheCloudWaitsInTheBarnTheSaleEndsTheTutorialAtOnce) {
  Device device;
  Launch run(true);
  ASSERT_TRUE(run.UntilStep("WorkerSellStep", 60));
  run.StopAutopilot();
  MoneyBarn& barn = run.Find<MoneyBarn>();
  ASSERT_TRUE(run.FlyTo(barn.transform().position()));
  run.Seconds(0.2);
  ASSERT_TRUE(barn.playerStaying);
  ASSERT_EQ(run.Current(), "WorkerSellStep") << "the worker has not sold yet";
  const int money = run.player().Money;
  ASSERT_TRUE(run.Until([&] { return run.game().completedTutorial; }, 60));
  EXPECT_EQ(device.TimeOf("tutorial_step6_pick_money"), device.TimeOf("tutorial_completed"));
  EXPECT_EQ(TutorialIdsOf(device.Ids()), kTutorialIds);
  EXPECT_TRUE(barn.moneyBlocks.empty()) << "the sale's block was collected as it came";
  EXPECT_EQ(device.prefs.GetInt("Tutorial"), 1);
  EXPECT_TRUE(PlacesHidden(run));
  EXPECT_NE(platform::FollowCamera::Live(), run.TutorialCamera()) << "the view is the player's again";
  EXPECT_TRUE(run.Until([&] { return run.player().Money == money + 50; }, 5)) << "the tutorial's sale pays 50";
}

// Quitting during step 4 and launching again: the first-launch reset empties the store, the player
// starts from a fresh record and the tutorial from its first step.
TEST(TutorialTest, QuittingInTheHireStepStartsTheTutorialOverAtItsFirstStep) {
  Device device;
  {
    Launch run(true);
    ASSERT_TRUE(run.UntilStep("BuyWorkerStep", 60));
    ASSERT_EQ(run.player().totalBoughtGardens, 1);
  }
  const std::size_t before = device.analytics.Events().size();
  Launch again(true);
  again.Frame();
  EXPECT_EQ(again.Current(), "BuyGardenBedStep");
  EXPECT_EQ(again.player().totalBoughtGardens, 0);
  EXPECT_EQ(again.player().Money, 25);
  EXPECT_FALSE(again.game().completetedWaterGainStep);
  EXPECT_TRUE(again.Find<TutorialSystem>().DataController()->CompletedNodes().empty());
  EXPECT_EQ(device.Ids(before),
            (std::vector<std::string>{"session_0", "tutorial_started", "tutorial_step1_buying_garden"}))
      << "no second first_game_launch; the fresh record counts its sessions from 0 again";
  EXPECT_FALSE(device.prefs.HasKey("TutorialDataController"));
  EXPECT_TRUE(again.Until([&] { return again.game().completedTutorial; }, 120)) << "and it can be played through";
}

// Once done, the tutorial never runs again, and the first-launch reset keeps the finished farm.
TEST(TutorialTest, AFinishedTutorialNeverRunsAgainAndTheNextLaunchKeepsTheFarm) {
  Device device;
  int beds = 0, count = 0;
  {
    Launch run(true);
    ASSERT_TRUE(run.Until([&] { return run.game().completedTutorial; }, 120));
    run.Seconds(60);
    beds = run.player().totalBoughtGardens;
    count = run.player().countUpgradeData->level;
    ASSERT_GE(beds, 2);
  }
  const std::size_t before = device.analytics.Events().size();
  Launch again(false);
  again.Frame();
  EXPECT_TRUE(again.game().completedTutorial);
  EXPECT_EQ(again.Current(), "");
  EXPECT_EQ(again.Find<TutorialSystem>().DataController(), nullptr) << "the runner is not even begun";
  EXPECT_EQ(again.player().totalBoughtGardens, beds);
  EXPECT_EQ(again.player().countUpgradeData->level, count);
  EXPECT_EQ(static_cast<int>(again.game().Workers.size()), count);
  EXPECT_EQ(device.Ids(before), std::vector<std::string>{"session_1"});
  again.Seconds(2);
  for (platform::GameObject* place : again.Find<TutorialArrow>().arrowPath->children())
    EXPECT_FALSE(place->activeSelf()) << "no place shows";
  EXPECT_EQ(again.Find<TutorialArrow>().transform().localScale().x, 0) << "nor the arrow";
  EXPECT_FALSE(again.Find<TutorialGuide>().Guiding());
}

// The stored "Tutorial" value as a damaged store or another build may leave it: every whole
// number but 0 reads as a finished tutorial at both places the start-up reads it, so the saved
// farm is kept and plays on without the tutorial, and the store is left holding 1. Only 0, a
// missing key or a value that is not a whole number (read as none) is an unfinished tutorial,
// which empties the store and starts over.
TEST(TutorialTest, AStoredTutorialValueIsReadOneWayAndTheStoreEndsConsistent) {
  std::string saved;
  int beds = 0;
  {
    Device device;
    device.prefs.SetInt("Tutorial", 1);
    Launch run(true);
    run.Seconds(240);
    beds = run.player().totalBoughtGardens;
    ASSERT_GE(beds, 6);
    run.engine.reset();  // the saves of the last frame reach the store
    saved = device.prefs.GetString("saveKey");
  }
  struct Case {
    const char* name;
    std::function<void(platform::Preferences&)> store;
    bool done;
  };
  const Case cases[] = {
      {"1", [](platform::Preferences& p) { p.SetInt("Tutorial", 1); }, true},
      {"2", [](platform::Preferences& p) { p.SetInt("Tutorial", 2); }, true},
      {"-1", [](platform::Preferences& p) { p.SetInt("Tutorial", -1); }, true},
      {"INT_MAX", [](platform::Preferences& p) { p.SetInt("Tutorial", std::numeric_limits<int>::max()); }, true},
      {"INT_MIN", [](platform::Preferences& p) { p.SetInt("Tutorial", std::numeric_limits<int>::min()); }, true},
      {"0", [](platform::Preferences& p) { p.SetInt("Tutorial", 0); }, false},
      {"missing", [](platform::Preferences&) {}, false},
      {"the text \"1\"", [](platform::Preferences& p) { p.SetString("Tutorial", "1"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Tutorial = ") + c.name);
    Device device;
    device.prefs.SetInt("NotFirstLaunch", 1);
    device.prefs.SetString("saveKey", saved);
    c.store(device.prefs);
    Launch run(true);
    run.Frame();
    EXPECT_EQ(run.game().completedTutorial, c.done);
    const std::vector<std::string> ids = device.Ids();
    if (c.done) {
      EXPECT_EQ(run.Current(), "") << "no tutorial step runs";
      EXPECT_EQ(std::count(ids.begin(), ids.end(), "tutorial_started"), 0);
      EXPECT_EQ(run.player().totalBoughtGardens, beds) << "the saved farm is kept";
      EXPECT_EQ(device.prefs.GetInt("Tutorial"), 1) << "the store says what the game read";
      // The kept farm plays on: the built-in player earns and buys again.
      run.Seconds(120);
      EXPECT_GT(run.player().totalBoughtGardens, beds) << "the farm earns and buys";
    } else {
      EXPECT_EQ(run.Current(), "BuyGardenBedStep") << "the tutorial starts over";
      EXPECT_EQ(run.player().totalBoughtGardens, 0) << "on a fresh farm";
      EXPECT_EQ(run.player().Money, 25);
      EXPECT_FALSE(device.prefs.HasKey("Tutorial")) << "the store was emptied";
      EXPECT_EQ(device.prefs.GetInt("NotFirstLaunch"), 1);
    }
  }
}

// A cloud filled at the flask before the water step begins: the full cloud takes no more water,
// so the step completes as it begins (and the next one begins in the same call).
TEST(TutorialTest, ACloudFilledBeforeTheWaterStepCompletesThatStepAsItBegins) {
  Device device;
  Launch run(false);
  run.Frame();
  ASSERT_TRUE(run.FlyTo(run.game().WaterFlaskComponent->transform().position()));
  ASSERT_TRUE(run.Until([&] { return run.farm.cloud->WaterAmount() >= run.farm.cloud->WaterCapacityAmount; }, 10));
  run.Seconds(0.5);
  ASSERT_EQ(run.Current(), "BuyGardenBedStep");
  ASSERT_TRUE(run.FlyTo(run.FirstBed()->transform().position()));
  ASSERT_TRUE(run.Until([&] { return run.Current() != "BuyGardenBedStep"; }, 10));
  EXPECT_EQ(run.Current(), "WaterGardebBedStep") << "the water step came and went";
  EXPECT_EQ(device.TimeOf("tutorial_step2_getting_water"), device.TimeOf("tutorial_step3_watering_garden"));
  EXPECT_TRUE(run.game().completetedWaterGainStep);
  // The purchase starts the rain on the bed at once: the watering step follows.
  EXPECT_TRUE(run.UntilStep("BuyWorkerStep", 10));
}

// The hire button works during the whole tutorial (once): a worker hired before the hire step
// completes that step as it begins, and the sale step follows that worker.
TEST(TutorialTest, AWorkerHiredBeforeTheHireStepCompletesThatStepAsItBegins) {
  Device device;
  Launch run(false);
  run.Frame();
  ASSERT_TRUE(run.FlyTo(run.Find<WorkersZoneComponent>().transform().position()));
  ASSERT_TRUE(run.Until([] { return InputSystem::disabled; }, 5)) << "the upgrades panel opens";
  platform::Button* hire = run.Find<WorkerUpgradeSystem>().countUpgrade.button;
  run.Frame();
  ASSERT_TRUE(hire->interactable);
  hire->Press();
  run.Frame();
  ASSERT_FALSE(InputSystem::disabled) << "a tutorial purchase closes the panel";
  ASSERT_EQ(run.game().Workers.size(), 1u);
  EXPECT_EQ(run.Current(), "BuyGardenBedStep");
  run.Frame();
  EXPECT_FALSE(hire->interactable) << "one hire only during the tutorial";

  ASSERT_TRUE(run.FlyTo(run.FirstBed()->transform().position()));
  ASSERT_TRUE(run.UntilStep("GetWaterStep", 10));
  ASSERT_TRUE(run.FlyTo(run.game().WaterFlaskComponent->transform().position()));
  ASSERT_TRUE(run.UntilStep("WaterGardebBedStep", 10));
  ASSERT_TRUE(run.FlyTo(run.FirstBed()->transform().position()));
  ASSERT_TRUE(run.Until([&] { return run.Current() != "WaterGardebBedStep"; }, 10));
  EXPECT_EQ(run.Current(), "WorkerSellStep");
  EXPECT_EQ(device.TimeOf("tutorial_step4_buying_worker"), device.TimeOf("tutorial_step5_worker_selling"));
  EXPECT_EQ(run.TutorialCamera()->follow, &run.game().Workers.back()->transform());
  EXPECT_TRUE(run.UntilStep("GetMoneyStep", 60)) << "the worker hired early sells, and the tutorial goes on";
}

// The bed nearest the first one that is on sale, besides it.
GardenBedComponent* NextBed(Launch& run) {
  GardenBedComponent* first = run.FirstBed();
  GardenBedComponent* other = nullptr;
  for (GardenBedComponent* b : run.game().GardenBedComponents)
    if (b != first && b->gameObject()->activeInHierarchy() &&
        (!other || (b->transform().position() - first->transform().position()).SqrLength() <
                       (other->transform().position() - first->transform().position()).SqrLength()))
      other = b;
  return other;
}

// During the tutorial beds are on sale as at any time, to whoever can pay for them. The shipped
// prices keep a new player to one: what is left after the first bed pays the first hire, and is
// less than the next bed costs. On a farm whose beds are cheaper the second bed sells at once.
TEST(TutorialTest, DuringTheTutorialBedsSellAsEverAndTheShippedPricesLeaveTheSecondOutOfReach) {
  for (bool cheap : {false, true}) {
    SCOPED_TRACE(cheap ? "beds at 5" : "the shipped prices");
    Device device;
    level::LevelData data = Shipped();
    if (cheap) data.fields.at(0).cost = 5;
    Launch run(true, 1, data);
    ASSERT_TRUE(run.UntilStep("GetWaterStep", 30));
    run.StopAutopilot();
    GardenBedComponent* other = NextBed(run);
    ASSERT_NE(other, nullptr);
    const int money = run.player().Money, price = other->GardenBedData->Cost;
    const int hire = data.workers.count.upgradeCost;
    if (cheap) {
      ASSERT_GE(money, price) << "the next bed is within the money left";
    } else {
      EXPECT_EQ(money, 25 - data.fields.at(0).cost);
      EXPECT_LT(money, price) << "the next bed is out of reach";
      EXPECT_GE(money, hire) << "what is left pays the hire";
    }
    ASSERT_TRUE(run.FlyTo(other->transform().position()));
    run.Seconds(4);
    EXPECT_FALSE(run.game().completedTutorial);
    EXPECT_EQ(other->GardenBedData->IsBought, cheap);
    EXPECT_EQ(run.player().totalBoughtGardens, cheap ? 2 : 1);
    EXPECT_EQ(run.player().Money, cheap ? money - price : money);
  }
}

// During the tutorial a frame in which nothing is made, saved or reported allocates nothing: the
// arrow bobbing at its place, the guide beside the cloud pointing the way with its caption, the
// view following the worker.
TEST(TutorialTest, SteadyFramesDuringTheTutorialAllocateNothing) {
  Device device;
  Launch run(false);
  int saves = 0;
  run.Seconds(2);  // the arrow is at its first place and bobbing
  Velbrook::Bootstrap::Instance->SaveEvent.Subscribe([&] { ++saves; });
  auto plainFrames = [&](double seconds, int& plain) {
    int allocating = 0;
    for (long i = 0, n = static_cast<long>(seconds * 60); i < n; ++i) {
      const test_support::SceneChurn churn(run.engine->scene);
      const int savesBefore = saves;
      const std::size_t events = device.analytics.Events().size();
      long allocations = 0;
      {
        test_support::AllocationCounter counter;
        run.Frame();
        allocations = counter.count();
      }
      if (churn.Changed() || saves != savesBefore || events != device.analytics.Events().size()) continue;
      ++plain;
      if (allocations > 0) ++allocating;
    }
    return allocating;
  };
  int plain = 0;
  EXPECT_TRUE(run.Find<TutorialArrow>().Bobbing());
  EXPECT_FALSE(run.Find<TutorialGuide>().Guiding()) << "the bed is in view: no guide";
  EXPECT_EQ(plainFrames(1.5, plain), 0) << "the arrow bobbing at the first bed";
  // Far to the side of a narrow view the bed is out of it (the shipped camera frames the whole
  // farm, so the view is narrowed here): the guide shows the way, with the caption.
  ASSERT_NE(platform::Camera::main(), nullptr);
  platform::Camera::main()->fieldOfView = 14;
  ASSERT_TRUE(run.FlyTo(run.Cloud() + Vector3{-7, 0, 0}));
  run.Seconds(0.5);
  ASSERT_TRUE(run.Find<TutorialGuide>().Guiding());
  TutorialGuide& guide = run.Find<TutorialGuide>();
  EXPECT_EQ(guide.label->text(), "unlock the\ngarden bed")
      << "the caption comes along with the guide, on its two lines";
  const Vector3 way = guide.transform().forward();
  Vector3 toBed = run.FirstBed()->transform().position() - run.Cloud();
  toBed.y = 0;
  toBed = toBed.Normalized();
  EXPECT_GT(way.x * toBed.x + way.z * toBed.z, 0.95f) << "the guide points at the bed";
  EXPECT_EQ(plainFrames(1.5, plain), 0) << "the guide beside the cloud";
  EXPECT_GT(plain, 120);
  // Back over the bed the guide goes.
  ASSERT_TRUE(run.FlyTo(run.FirstBed()->transform().position() + Vector3{0, 0, -2.5f}));
  run.Seconds(0.2);
  EXPECT_FALSE(guide.Guiding());
  EXPECT_FALSE(guide.label->gameObject()->activeSelf());
}

// A tutorial may end with the cloud upgrade (UpdateCloudStep) instead of the money at the barn:
// its purchase ends the tutorial as the money step's collection does.
TEST(TutorialTest, ATutorialEndingWithTheCloudUpgradeEndsWhenTheCloudLevelIsBought) {
  Device device;
  level::LevelData data = Shipped();
  data.tutorial.steps = {"BuyGardenBedStep", "GetWaterStep", "UpdateCloudStep"};
  data.flaskUpgrades.cloud.upgradeCost = 9;
  data.tutorial.arrowPath[2] = data.flaskUpgrades.zone + Vector3{0, 1, 0};
  Launch run(false, 1, data);
  run.Frame();
  ASSERT_TRUE(run.FlyTo(run.FirstBed()->transform().position()));
  ASSERT_TRUE(run.UntilStep("GetWaterStep", 10));
  ASSERT_TRUE(run.FlyTo(run.game().WaterFlaskComponent->transform().position()));
  ASSERT_TRUE(run.UntilStep("UpdateCloudStep", 10));
  run.Seconds(1.2);
  TutorialArrow& arrow = run.Find<TutorialArrow>();
  EXPECT_EQ(arrow.gameObject()->parent(), arrow.arrowPositions.at(2)) << "the arrow at the cloud-level zone";
  EXPECT_FALSE(run.game().completedTutorial);
  ASSERT_TRUE(run.FlyTo(data.flaskUpgrades.zone));
  ASSERT_TRUE(run.Until([&] { return run.game().completedTutorial; }, 5));
  EXPECT_EQ(run.player().cloudSpaceUpgradeData->level, 2);
  EXPECT_EQ(device.prefs.GetInt("Tutorial"), 1);
  EXPECT_EQ(run.Current(), "");
  EXPECT_TRUE(PlacesHidden(run));
}

}  // namespace
