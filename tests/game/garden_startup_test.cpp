// The farm's start-up: the first-launch check, numbering the beds, the first launch's entries,
// restoring progress and prices on later launches.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "game/garden_fixture.h"
#include "platform/log/log.h"
#include "platform/tweens/tween_manager.h"

using garden_test::Device;
using garden_test::FieldSpec;
using garden_test::GardenLevel;
using garden_test::HColor;

namespace {

using Keys = std::vector<std::string>;

// Exact matches are counted, so a zero shows an event that was not sent and a two shows one that
// was repeated.
int CountOf(const std::vector<std::string>& ids, const std::string& id) {
  return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// Each case prepares the device's prefs before the level exists, because building the level
// already runs the check. Start is not called here, so what the prefs hold afterwards is the work
// of the created step alone.
TEST(GardenStartupTest, TheCreatedStepWipesTheStoreUntilTheTutorialIsDoneAndReportsTheFirstLaunchOnce) {
  struct Case {
    const char* name;
    // An empty optional leaves the key unwritten, which is a different state from a stored 0.
    std::optional<int> tutorial, notFirstLaunch;
    // Compared with the whole key list, so a leftover key fails the case as surely as a lost one.
    // Names are listed with capitals before lower case.
    Keys keysAfter;
    int firstLaunchEvents;
  };
  const Case cases[] = {
      {"very first launch", std::nullopt, std::nullopt, {"NotFirstLaunch"}, 1},
      {"relaunch before the tutorial is done", 0, 1, {"NotFirstLaunch"}, 0},
      {"tutorial done", 1, 1, {"NotFirstLaunch", "Tutorial", "junk", "saveKey"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device device(false);
    if (c.tutorial) device.prefs.SetInt("Tutorial", *c.tutorial);
    if (c.notFirstLaunch) device.prefs.SetInt("NotFirstLaunch", *c.notFirstLaunch);
    // Two keys that have no part in the check. They show whether the store was wiped: they are
    // gone in the first two cases and kept in the third.
    device.prefs.SetInt("junk", 5);
    device.prefs.SetString("saveKey", "not a record");
    platform::LogCapture log;

    GardenLevel level(device, {{.beds = 1}});  // the components are created: the check has run
    EXPECT_EQ(device.prefs.Keys(), c.keysAfter);
    EXPECT_EQ(device.prefs.GetInt("NotFirstLaunch"), 1);
    // In the second case the store is wiped again but the event is not repeated. The flag
    // therefore has to be read before the wipe; read afterwards, each launch before the tutorial's
    // end would look like the first.
    EXPECT_EQ(CountOf(device.analytics.DesignIds(), "first_game_launch"), c.firstLaunchEvents);
    EXPECT_EQ(log.Contains("+++ GA Event: first_game_launch"), c.firstLaunchEvents == 1);
    EXPECT_GE(platform::TweenManager::Current().Capacity(), 750);
  }
}

TEST(GardenStartupTest, TheCreatedStepFixesTheFrameRate) {
  Device device;
  GardenLevel level(device, {{.beds = 1}});
  // A different value is set first, so the 60 below has to come from this call to Awake and not
  // from building the level or from a default.
  level.engine.time.targetFrameRate = 30;
  level.init->Awake();
  EXPECT_EQ(level.engine.time.targetFrameRate, 60);
}

// The device outlives both levels, so the second pass sees just what the first one left in the
// prefs and the analytics.
TEST(GardenStartupTest, BeforeTheTutorialIsDoneEveryLaunchStartsOverFromAFreshRecord) {
  Device device(false);
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    GardenLevel level(device, {{.beds = 2}});
    level.Start();
    EXPECT_FALSE(level.game().completedTutorial);
    EXPECT_EQ(level.player().SessionCounter, 1);
    EXPECT_FALSE(level.beds[0]->GardenBedData->IsBought);
    // Progress made in this launch is gone at the next one.
    level.beds[0]->GardenBedData->IsBought = true;
    // Saving makes the loss meaningful: the purchase does reach the store, and it is the next
    // start-up that drops it.
    Velbrook::Bootstrap::SaveGame();
  }
  std::vector<std::string> sessions;
  // The list of events also holds the first-launch design event, so it is filtered down to the
  // progression events before comparing.
  for (auto& e : device.analytics.Events())
    if (e.kind == platform::MemoryAnalytics::Kind::Progression) sessions.push_back(e.status + " " + e.id);
  // The session counter is part of the record that starts over, so both launches report session_0.
  // The first-launch flag outlives the wipe, hence the single event below.
  EXPECT_EQ(sessions, (std::vector<std::string>{"start session_0", "start session_0"}));
  EXPECT_EQ(CountOf(device.analytics.DesignIds(), "first_game_launch"), 1);
}

// Beds are numbered across fields, not within them: the first field holds 0 and 1, the second 2, 3
// and 4. That index is what ties a bed to its saved entry on later launches, so a changed order
// would hand progress to the wrong bed.
TEST(GardenStartupTest, TheFirstLaunchMakesTheSceneRecordsTheSavedEntriesNumberedInBedOrder) {
  Device device;
  GardenLevel level(device, {{.beds = 2, .cost = 40}, {.beds = 3, .cost = 70}});
  level.Start();
  Velbrook::PlayerData& p = level.player();
  Velbrook::GameData& g = level.game();

  EXPECT_TRUE(g.completedTutorial);
  EXPECT_EQ(g.PlayerComponent, level.cloud);
  ASSERT_NE(g.GardenBedsHolderComponent, nullptr);
  EXPECT_EQ(g.GardenBedComponents, level.beds);
  EXPECT_GE(g.WaterWorkers.capacity(), 3u);
  EXPECT_EQ(level.init->gardens, (std::vector<CultureGarden*>{level.fields[0].garden, level.fields[1].garden}));
  // One element per bed, not per field: five beds give five pointers to the same crop.
  EXPECT_EQ(level.init->plantDatas, std::vector<PlantData*>(5, &level.crop));

  EXPECT_TRUE(p.IsInitializedGardenBedDatas);
  ASSERT_TRUE(p.GardenBedDatas);
  ASSERT_EQ(p.GardenBedDatas->size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // This compares pointers, so an equal copy would fail. The list and the bed must share one
    // record, or changes made in play would miss the save.
    EXPECT_EQ((*p.GardenBedDatas)[i], level.beds[i]->GardenBedData) << i;
    EXPECT_EQ((*p.GardenBedDatas)[i]->Index, static_cast<int>(i));
  }
  // The count per field starts at 1 with nothing bought, while the farm's total starts at 0. A
  // field with two bought beds therefore holds 3.
  EXPECT_EQ(p.boughtGardens, (std::vector<int>{1, 1}));
  EXPECT_EQ(p.totalBoughtGardens, 0);
  ASSERT_TRUE(p.waterWorkerZoneData);
  EXPECT_TRUE(p.waterWorkerZoneData->empty());
  EXPECT_EQ(level.beds[1]->PriceText->text(), "40");
  EXPECT_EQ(level.beds[4]->PriceText->text(), "70");

  ASSERT_EQ(device.analytics.Events().size(), 1u);
  const auto& session = device.analytics.Events()[0];
  EXPECT_EQ(session.kind, platform::MemoryAnalytics::Kind::Progression);
  EXPECT_EQ(session.status, "start");
  // The event carries the counter as it was before this launch was added: session_0 is sent and
  // the counter then stands at 1.
  EXPECT_EQ(session.id, "session_0");
  EXPECT_EQ(p.SessionCounter, 1);
  // Start has saved by itself; the test makes no call to SaveGame.
  EXPECT_TRUE(device.prefs.HasKey("saveKey"));
}

// The first level is a temporary that is destroyed at once, so the second one can get its entries
// just from the save.
TEST(GardenStartupTest, ALaterLaunchWorksOnTheLoadedEntriesAndCountsTheSession) {
  Device device;
  { GardenLevel(device, {{.beds = 2}}).Start(); }
  GardenLevel level(device, {{.beds = 2}});
  level.Start();
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(&level.saved(i), level.beds[i]->GardenBedData.get()) << "the bed works on its saved entry";
    EXPECT_EQ(level.saved(i).Index, static_cast<int>(i));
    // The entry was loaded, yet its crop must be the object of the present level. A pointer from
    // the earlier launch would refer to a destroyed one.
    EXPECT_EQ(level.beds[i]->GardenBedData->PlantData, &level.crop);
  }
  EXPECT_EQ(device.analytics.Events().back().id, "session_1");
  EXPECT_EQ(level.player().SessionCounter, 2);
}

// What a bed's saved entry must hold in step with the bed: the fields a restart restores, and the
// live price.
std::vector<double> Progress(const GardenBedData& d) {
  std::vector<double> v;
  // The callback receives a pointer to member for each restored field, so a field added to that
  // list is compared here without further change. Flags, ints and floats all fit a double exactly,
  // which allows comparing with plain equality.
  GardenBedData::EachRestoredField([&](auto field) { v.push_back(static_cast<double>(d.*field)); });
  v.push_back(d.Cost);
  return v;
}

// On a later launch a bed's progress, made by play (buying, watering, growth) and saved, comes
// back at the next launch as it was at each step.
TEST(GardenStartupTest, OnALaterLaunchWhatABedDoesComesBackAtTheNextLaunch) {
  const std::vector<FieldSpec> farm = {{.beds = 2, .cost = 100, .timeToWater = 1, .growthTime = 1}};
  struct Case {
    const char* step;
    // Polled while frames run. The thresholds use "at least" because a payment or a watering may
    // step past the exact value within one frame.
    std::function<bool(const GardenBedData&)> reached;
    bool comesBackGrown;  // a watered crop that was still growing comes back grown
  };
  const Case cases[] = {
      {"paying", [](const GardenBedData& r) { return r.CurrentSpendMoney >= 20; }, false},
      {"bought, the neighbour's price risen", [](const GardenBedData& r) { return r.IsBought; }, false},
      {"watering", [](const GardenBedData& r) { return r.WaterTime >= 0.3f; }, false},
      {"watered", [](const GardenBedData& r) { return r.Watered; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Device device;
    { GardenLevel(device, farm).Start(); }
    // Kept outside the inner block, since the level must be destroyed before the next launch while
    // the expected values are still needed.
    std::vector<std::vector<double>> before;
    {
      GardenLevel level(device, farm);
      level.Start();
      level.player().Money = 1000;
      GardenBedComponent* bed = level.beds[0];
      level.CloudOver(bed);
      level.FramesUntil([&] { return c.reached(*bed->GardenBedData); });
      for (GardenBedComponent* b : level.beds) {
        // A copy, because the next line may set IsGrowth. Done on the live record, that would put
        // the expected result into the save and the test would prove nothing.
        GardenBedData expected = *b->GardenBedData;
        expected.IsGrowth = expected.IsGrowth || (c.comesBackGrown && b == bed);
        before.push_back(Progress(expected));
      }
      // No frame runs between the snapshot and the save, so both describe the same moment.
      Velbrook::Bootstrap::SaveGame();
    }
    GardenLevel next(device, farm);
    next.Start();
    // The neighbour is compared too: it was not touched by the cloud, but the purchase of the
    // first bed raises its price.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(Progress(*next.beds[i]->GardenBedData), before[i]) << "bed " << i;
    EXPECT_EQ(next.beds[0]->GardenBedData->IsGrowth, c.comesBackGrown);
    EXPECT_EQ(next.beds[0]->cultureObjects.size(), c.comesBackGrown ? 4u : 0u);
  }
}

// A bed's record is its saved entry: a change made on the live bed, with nothing else called,
// is what the next launch restores.
TEST(GardenStartupTest, ALaterLaunchSavesWhatTheLiveBedHoldsWithoutWritingItBack) {
  const std::vector<FieldSpec> farm = {{.beds = 2, .cost = 50, .timeToWater = 1}};
  // The change is applied to bed 1 in the second launch and looked for in the third. The second
  // launch matters because its records were loaded, not made from the scene.
  struct Case {
    const char* name;
    std::function<void(GardenBedData&)> change;
    std::function<bool(const GardenBedData&)> restored;
  };
  const Case cases[] = {
      {"a payment", [](GardenBedData& r) { r.CurrentSpendMoney = 17; },
       [](const GardenBedData& r) { return r.CurrentSpendMoney == 17 && !r.IsBought; }},
      {"a purchase", [](GardenBedData& r) { r.IsBought = true; }, [](const GardenBedData& r) { return r.IsBought; }},
      {"a watering under way",
       [](GardenBedData& r) {
         // WaterTime stays below the field's timeToWater of 1, so the bed is half way and not
         // watered. 0.5 has an exact binary form, so it can be compared with ==.
         r.IsBought = true;
         r.WaterTime = 0.5f;
       },
       [](const GardenBedData& r) { return r.IsBought && r.WaterTime == 0.5f && !r.Watered; }},
      {"a grown crop", [](GardenBedData& r) { r.IsBought = r.Watered = r.IsGrowth = true; },
       [](const GardenBedData& r) { return r.IsBought && r.Watered && r.IsGrowth; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device device;
    { GardenLevel(device, farm).Start(); }
    {
      GardenLevel second(device, farm);
      second.Start();
      c.change(*second.beds[1]->GardenBedData);
      Velbrook::Bootstrap::SaveGame();
    }
    GardenLevel third(device, farm);
    third.Start();
    EXPECT_TRUE(c.restored(*third.beds[1]->GardenBedData));
    // The untouched neighbour would show a change that was stored under the wrong index.
    EXPECT_FALSE(third.beds[0]->GardenBedData->IsBought);
    EXPECT_EQ(third.beds[0]->GardenBedData->CurrentSpendMoney, 0);
  }
}

TEST(GardenStartupTest, PricesRiseOncePerBedBoughtInTheSameFieldTruncatedEachStep) {
  // Each step multiplies by 1.5 and drops the fraction: 50, 75, 112 (from 112.5), 168, 252.
  // Truncating just once at the end would give 253 for four beds (from 253.125), so the last value
  // tells the two ways apart.
  const int expected[] = {50, 75, 112, 168, 252};
  for (int bought = 0; bought <= 4; ++bought) {
    SCOPED_TRACE(bought);
    Device device;
    const std::vector<FieldSpec> farm = {{.beds = 4, .cost = 50}, {.beds = 2, .cost = 80}};
    {
      GardenLevel first(device, farm, {.costFactor = 1.5f});
      first.Start();
      // Just the flag is set, so the risen prices have to be worked out by the next start-up from
      // the number of bought beds.
      for (int i = 0; i < bought; ++i) first.beds[i]->GardenBedData->IsBought = true;
      Velbrook::Bootstrap::SaveGame();
    }
    GardenLevel level(device, farm, {.costFactor = 1.5f});
    level.Start();
    EXPECT_EQ(level.player().totalBoughtGardens, bought);
    EXPECT_EQ(level.player().boughtGardens, (std::vector<int>{bought + 1, 1}));
    for (auto* bed : level.fields[0].beds) {
      EXPECT_EQ(bed->GardenBedData->Cost, expected[bought]);
      // Bought beds carry the risen cost as well, but the label is checked just on those still for
      // sale. With four bought, none is left to check.
      if (!bed->GardenBedData->IsBought) {
        EXPECT_EQ(bed->PriceText->text(), std::to_string(expected[bought]));
      }
    }
    // The second field keeps its 80 however many beds the first one sold: the rise stays within a
    // field.
    for (auto* bed : level.fields[1].beds) {
      EXPECT_EQ(bed->GardenBedData->Cost, 80);
      EXPECT_EQ(bed->PriceText->text(), "80");
    }
  }
}

TEST(GardenStartupTest, ProgressComesBackAndACropThatWasStillGrowingComesBackGrown) {
  Device device;
  const std::vector<FieldSpec> farm = {{.beds = 4, .cost = 50, .timeToWater = 1, .hits = 3},
                                       {.beds = 1, .timeToWater = 0}};
  {
    GardenLevel first(device, farm, {.costFactor = 1.5f});
    first.Start();
    // Writes straight into the live records, which are the saved entries, so SaveGame is all that
    // is needed to store the five states.
    auto set = [&](int i, bool bought, bool watered, bool grown, float waterTime, int spent) {
      GardenBedData& r = *first.beds[i]->GardenBedData;
      r.IsBought = bought;
      r.Watered = watered;
      r.IsGrowth = grown;
      r.WaterTime = waterTime;
      r.CurrentSpendMoney = spent;
    };
    set(0, true, true, false, 0, 0);      // watered, still growing
    set(1, true, true, true, 0, 0);       // grown
    set(2, true, false, false, 0.5f, 0);  // half watered
    set(3, false, false, false, 0, 20);   // partly paid
    set(4, true, false, false, 0, 0);     // needs no raining time
    Velbrook::Bootstrap::SaveGame();
  }
  GardenLevel level(device, farm, {.costFactor = 1.5f});
  level.Start();
  auto& beds = level.beds;

  // Both beds must come back alike, though one was saved while still growing. No frame has run
  // since Start, so the plants have to stand at full size at once, without a growing animation.
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    GardenBedComponent* bed = beds[i];
    EXPECT_TRUE(bed->GardenBedData->IsGrowth);
    EXPECT_EQ(bed->cultureHitsToCollect, 3);
    ASSERT_EQ(bed->cultureObjects.size(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
      platform::Transform& t = bed->cultureObjects[s]->transform();
      EXPECT_EQ(bed->cultureObjects[s]->parent(), bed->gameObject());
      EXPECT_EQ(t.position(), bed->GardenBedMeshRenderers[s]->transform().position());
      EXPECT_GE(t.localScale().x, 0.8f);
      EXPECT_LE(t.localScale().x, 1.15f);
      EXPECT_EQ(t.localScale().y, t.localScale().x);
    }
  }
  EXPECT_EQ(&level.saved(0), beds[0]->GardenBedData.get());  // the grown record is the saved entry

  GardenBedComponent* half = beds[2];
  EXPECT_TRUE(half->cultureObjects.empty());
  // Half of the 1 second is done, so green is 1 - 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(HColor(half).g, 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(half->wateringSlider->value, 0.5f);
  EXPECT_FLOAT_EQ(half->wateringFillImage->fillAmount(), 0.5f);
  EXPECT_EQ(half->GardenBedMeshRenderers[0]->sharedMaterial, half->ActiveMaterial);
  EXPECT_FALSE(half->PriceText->gameObject()->activeSelf());

  GardenBedComponent* partly = beds[3];
  EXPECT_EQ(partly->GardenBedData->Cost, 168);
  // Three beds of this field are bought, which takes the price from 50 to 168; the label shows
  // what is left after the 20 paid. The fourth purchase counted in the total lies in the other
  // field and does not raise this price.
  EXPECT_EQ(partly->PriceText->text(), "148");
  EXPECT_EQ(partly->GardenBedMeshRenderers[0]->sharedMaterial, level.disabled);
  EXPECT_EQ(level.player().totalBoughtGardens, 4);

  EXPECT_EQ(beds[4]->wateringSlider->value, 0);
  // With a timeToWater of 0 the progress would be 0 / 0, and a NaN would spread into the tint.
  EXPECT_FALSE(std::isnan(HColor(beds[4]).g));

  // The half-watered bed needs only the other half.
  level.CloudOver(half);
  // The added 2 stands for the frames counted for CloudOver. At 60 frames a second the missing
  // half second is 30 frames.
  const int frames = 2 + level.FramesUntil([&] { return half->GardenBedData->Watered; });
  EXPECT_NEAR(frames, 30, 3);
}

TEST(GardenStartupTest, ASaveFromAnotherFarmLayoutRestoresTheBedsItMatchesAndGoesOn) {
  struct Case {
    const char* name;
    std::vector<FieldSpec> before, after;
    // Bed 1 is bought, so the first field goes from 1 to 2. When the farm shrinks to one field the
    // list still has its second element, so its length must not be taken for the number of fields.
    std::vector<int> boughtGardens;
  };
  const Case cases[] = {
      {"the farm grew", {{.beds = 2}}, {{.beds = 3}, {.beds = 1}}, {2, 1}},
      {"the farm shrank", {{.beds = 2}, {.beds = 2}}, {{.beds = 2}}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device device;
    {
      GardenLevel first(device, c.before);
      first.Start();
      first.beds[1]->GardenBedData->IsBought = true;
      first.beds[1]->GardenBedData->WaterTime = 0.25f;
      first.beds[0]->GardenBedData->CurrentSpendMoney = 7;
      Velbrook::Bootstrap::SaveGame();
    }
    {
      platform::LogCapture log;
      GardenLevel level(device, c.after);
      level.Start();
      // One warning for the whole mismatch, not one per bed that was added or dropped.
      EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
      Velbrook::PlayerData& p = level.player();
      ASSERT_EQ(p.GardenBedDatas->size(), level.beds.size());
      EXPECT_EQ(level.beds[0]->GardenBedData->CurrentSpendMoney, 7);
      EXPECT_TRUE(level.beds[1]->GardenBedData->IsBought);
      EXPECT_EQ(level.beds[1]->GardenBedData->WaterTime, 0.25f);
      EXPECT_EQ(p.totalBoughtGardens, 1);
      EXPECT_EQ(p.boughtGardens, c.boughtGardens);
      // Runs just for the farm that grew, where beds 2 and 3 have no saved entry. The shrunk farm
      // has two beds, and both are matched.
      for (std::size_t i = 2; i < level.beds.size(); ++i) {
        EXPECT_EQ((*p.GardenBedDatas)[i], level.beds[i]->GardenBedData) << i;  // a fresh entry of its own
        EXPECT_EQ(level.beds[i]->GardenBedData->Index, static_cast<int>(i));
        EXPECT_FALSE(level.beds[i]->GardenBedData->IsBought);
      }
      Velbrook::Bootstrap::SaveGame();
    }
    // Saved again with the new layout, the next launch matches without complaint.
    platform::LogCapture log;
    GardenLevel level(device, c.after);
    level.Start();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
    EXPECT_TRUE(level.beds[1]->GardenBedData->IsBought);
  }
}

}  // namespace
