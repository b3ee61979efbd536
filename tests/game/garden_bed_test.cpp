// The bed and field model: set-up from the field, look, contact routing, field opening.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/garden_fixture.h"
#include "platform/log/log.h"

using garden_test::Device;
using garden_test::FieldSpec;
using garden_test::GardenLevel;
using garden_test::SignalLog;

namespace {

// Checks the garden bed and its field on small farms built by GardenLevel. At start a bed takes
// its settings from its field, gets a material of its own and shows the locked look. Later the
// tests either call the bed directly or move the cloud over it, and a SignalLog counts the signals
// that the contact sends out. A purchase also reaches the fields: a closed field counts purchased
// beds and opens once it has enough. Tests that set a bed's state by hand do so after Start, since
// the start is what gives the bed its data.
TEST(GardenBedModelTest, EachBedTakesItsFieldsSettingsAndStartsLockedWithItsEffects) {
  Device device;
  // The two fields differ in size and price, so a bed that took the wrong field's settings would
  // show. Settings left out here keep the FieldSpec defaults.
  GardenLevel level(device, {{.beds = 2, .cost = 40, .timeToWater = 1.5f, .growthTime = 4, .waterToGrow = 7, .hits = 5},
                             {.beds = 1, .cost = 90}});
  level.Start();

  // The second bed of the field, so the test would notice set-up that reaches only the first.
  GardenBedComponent* bed = level.fields[0].beds[1];
  const GardenBedData& r = *bed->GardenBedData;
  EXPECT_EQ(r.GardenIndex, 0);
  EXPECT_EQ(r.PlantData, &level.crop);
  EXPECT_EQ(r.GrowthTime, 4);
  EXPECT_EQ(r.WaterToGrow, 7);
  EXPECT_EQ(r.TimeToWater, 1.5f);
  EXPECT_EQ(r.Cost, 40);
  EXPECT_EQ(r.DefaultCost, 40);
  EXPECT_EQ(level.fields[1].beds[0]->GardenBedData->GardenIndex, 1);
  EXPECT_EQ(level.fields[1].beds[0]->GardenBedData->Cost, 90);
  EXPECT_EQ(bed->cultureHitsToCollect, 5);
  EXPECT_EQ(bed->defaultCultureHitsToCollect, 5);
  EXPECT_EQ(bed->lockedImage->sprite, "crop_wheat");

  // Unbought: the disabled look on every renderer, the locked UI, the price.
  for (auto* renderer : bed->GardenBedMeshRenderers) EXPECT_EQ(renderer->sharedMaterial, level.disabled);
  EXPECT_TRUE(bed->lockedUi->activeSelf());
  EXPECT_EQ(bed->PriceText->text(), "40");
  // The bed's own material carries the dry look, ready for the purchase.
  ASSERT_TRUE(bed->ActiveMaterial);
  // The material is the bed's own and not the shared dry one, so tinting one bed leaves the others
  // as they are.
  EXPECT_NE(bed->ActiveMaterial, level.dry);
  EXPECT_EQ(bed->ActiveMaterial->GetFloat("_Dry"), 1);

  // Effect copies one unit above the bed, parented to it; the crop list starts empty.
  ASSERT_NE(bed->hitPs, nullptr);
  ASSERT_NE(bed->growPs, nullptr);
  EXPECT_NE(bed->hitPs, bed->growPs);
  EXPECT_EQ(bed->growPs->gameObject()->parent(), bed->gameObject());
  EXPECT_EQ(bed->hitPs->transform().position(), bed->transform().position() + platform::Vector3::Up());
  EXPECT_TRUE(bed->cultureObjects.empty());
  EXPECT_EQ(bed->wateredColor, platform::Color(0.5f, 0.2f, 0, 1));
}

TEST(GardenBedModelTest, TheBoughtLookSharesTheBedsMaterialAndGrowsTheTriggerBox) {
  Device device;
  GardenLevel level(device, {{.beds = 1}});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  auto* box = bed->gameObject()->GetComponent<platform::BoxCollider>();

  bed->SetMaterial(true);
  // All renderers point to the same material object, so one colour change on ActiveMaterial shows
  // on the whole bed.
  for (auto* renderer : bed->GardenBedMeshRenderers) EXPECT_EQ(renderer->sharedMaterial, bed->ActiveMaterial);
  // The fixture builds the box as 1.6 x 3 x 1.6, so the larger size can only come from
  // SetMaterial.
  EXPECT_EQ(box->size, platform::Vector3(1.8f, 5, 1.8f));
  EXPECT_FALSE(bed->lockedUi->activeSelf());

  // A size that neither the fixture nor SetMaterial uses. If it is still there afterwards, the
  // disabled look did not touch the box.
  box->size = {1, 1, 1};
  bed->SetMaterial(false);
  for (auto* renderer : bed->GardenBedMeshRenderers) EXPECT_EQ(renderer->sharedMaterial, level.disabled);
  EXPECT_EQ(box->size, platform::Vector3(1, 1, 1));
  EXPECT_TRUE(bed->lockedUi->activeSelf());
}

TEST(GardenBedModelTest, UpdateViewTintsAndFillsByTheClampedShare) {
  Device device;
  GardenLevel level(device, {{.beds = 1}});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  struct Case {
    float t, expectedFill;
  };
  // Shares outside 0 to 1 are clamped: 1.7 looks like 1 and -0.3 like 0. At 0.5 the tint lies
  // halfway from white to the watered colour, at (0.75, 0.6, 0.5, 1).
  for (Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{1.7f, 1}, Case{-0.3f, 0}}) {
    bed->UpdateView(c.t);
    EXPECT_EQ(garden_test::HColor(bed),
              platform::Color::Lerp(platform::Color::White(), {0.5f, 0.2f, 0, 1}, c.expectedFill))
        << c.t;
    EXPECT_FLOAT_EQ(bed->wateringFillImage->fillAmount(), c.expectedFill) << c.t;
  }
}

TEST(GardenBedModelTest, CompletingAWateringMarksRecordAndSavedEntryStartsGrowthAndSaves) {
  Device device;
  {
    GardenLevel first(device, {{.beds = 2}});
    first.Start();
  }
  // A second launch: the saved entry is the loaded one, and the bed works on it.
  GardenLevel level(device, {{.beds = 2}});
  level.Start();
  // Subscribed after the start, so the growth count below belongs to CompleteWatering alone.
  SignalLog signals;
  GardenBedComponent* bed = level.beds[1];
  bed->GardenBedData->IsBought = true;
  // Starts above zero so that the reset to 0 can be seen.
  bed->GardenBedData->WaterTime = 0.4f;
  ASSERT_EQ(&level.saved(1), bed->GardenBedData.get());
  // With the key gone, finding it again at the end proves that completing the watering saved the
  // record.
  device.prefs.DeleteKey("saveKey");

  bed->CompleteWatering();
  EXPECT_TRUE(bed->GardenBedData->Watered);
  EXPECT_EQ(bed->GardenBedData->WaterTime, 0);
  EXPECT_TRUE(level.saved(1).Watered);
  EXPECT_EQ(level.saved(1).WaterTime, 0);
  // The neighbour's entry must stay dry: the change is written to the entry of this bed only.
  EXPECT_FALSE(level.saved(0).Watered);
  EXPECT_EQ(signals.growth, 1);
  EXPECT_EQ(bed->cultureObjects.size(), 4u);  // the growth system planted at once
  EXPECT_TRUE(device.prefs.HasKey("saveKey"));
}

TEST(GardenBedModelTest, CloudContactsRouteByTheBedsState) {
  // One row gives the bed's state and the signals expected on entering and on leaving. With a
  // price of 50 and 20 paid, 30 remain, so 29 coins send nothing and 30 start the purchase.
  struct Case {
    const char* name;
    bool bought, watered;
    int money, spent;
    int buying, watering;  // signals on entering
    int stopWatering;      // on leaving (StopBuying is sent on every exit)
  };
  const Case cases[] = {
      {"unbought, short of the remaining price", false, false, 29, 20, 0, 0, 0},
      {"unbought, exactly the remaining price", false, false, 30, 20, 1, 0, 0},
      {"bought and dry", true, false, 0, 0, 0, 1, 1},
      {"bought, watered and growing", true, true, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device device;
    GardenLevel level(device, {{.beds = 1, .cost = 50}}, {.money = c.money});
    level.Start();
    GardenBedComponent* bed = level.beds[0];
    // The state is written straight into the bed's data, so no purchase or watering has to be
    // played first.
    bed->GardenBedData->IsBought = c.bought;
    bed->GardenBedData->Watered = c.watered;
    bed->GardenBedData->CurrentSpendMoney = c.spent;
    if (c.bought) bed->SetMaterial(true);
    // Created after the state is set, so it counts only what the contact itself sends.
    SignalLog signals;

    level.CloudOver(bed);
    EXPECT_EQ(signals.buying, c.buying);
    EXPECT_EQ(signals.watering, c.watering);
    // No stop signal may come while the cloud is still over the bed.
    EXPECT_EQ(signals.stopBuying + signals.stopWatering, 0);

    level.CloudAway();
    EXPECT_EQ(signals.stopBuying, 1);
    EXPECT_EQ(signals.stopWatering, c.stopWatering);
  }
}

TEST(GardenBedModelTest, BodiesOtherThanTheCloudAreIgnored) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .cost = 10}});
  level.Start();
  SignalLog signals;
  // The crate has a collider as the cloud does, but no PlayerComponent.
  platform::GameObject* crate = level.engine.scene.CreateObject("Crate");
  crate->AddComponent<platform::BoxCollider>();
  crate->transform().SetPosition(level.beds[0]->transform().position());
  // One frame more than a cloud contact needs to be reported, both here and after the crate
  // leaves.
  level.Frames(3);
  crate->transform().SetPosition(GardenLevel::kAway);
  level.Frames(3);
  EXPECT_EQ(signals.buying + signals.stopBuying + signals.watering + signals.stopWatering, 0);
}

TEST(GardenFieldTest, AClosedFieldHidesItsBedsAndOpensWhenEnoughBedsAreBought) {
  Device device;
  GardenLevel level(device, {{.beds = 2, .cost = 10}, {.beds = 2, .cost = 10, .buyGardensToOpen = 2}},
                    {.timeToBuy = 0});
  level.Start();
  GardenLevel::Field& closed = level.fields[1];
  EXPECT_TRUE(level.fields[0].garden->opened);
  EXPECT_FALSE(level.fields[0].cover->activeSelf());
  EXPECT_EQ(level.player().cultureFieldsCount, 0);  // open from the start: not counted

  EXPECT_FALSE(closed.garden->opened);
  EXPECT_TRUE(closed.cover->activeSelf());
  EXPECT_EQ(closed.leftToBuy->text(), "Buy 2 garden beds");
  for (auto* bed : closed.beds) EXPECT_FALSE(bed->gameObject()->activeSelf());

  // The cloud leaves after each purchase, so the next bed starts with a new contact.
  auto buyBed = [&](GardenBedComponent* bed) {
    level.CloudOver(bed);
    level.FramesUntil([&] { return bed->GardenBedData->IsBought; });
    level.CloudAway();
  };
  buyBed(level.fields[0].beds[0]);
  EXPECT_FALSE(closed.garden->opened);
  EXPECT_EQ(closed.leftToBuy->text(), "Buy 1 garden bed") << "one bed left: the singular";
  EXPECT_EQ(closed.garden->boughtGardens, 1);

  // Removes earlier saves, so the key found below was written during the purchase that opens the
  // field.
  device.prefs.DeleteKey("saveKey");
  buyBed(level.fields[0].beds[1]);
  EXPECT_TRUE(closed.garden->opened);
  EXPECT_FALSE(closed.cover->activeSelf());
  EXPECT_EQ(level.player().cultureFieldsCount, 1);
  auto ids = device.analytics.DesignIds();
  // Purchases log events of their own, so the test counts this one id and not the length of the
  // list.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "unlock_culturefield_1"), 1);
  EXPECT_TRUE(device.prefs.HasKey("saveKey"));
  // Opening shows the beds but does not buy them. Their price is still 10, because purchases in
  // the first field raise prices there only.
  for (auto* bed : closed.beds) {
    EXPECT_TRUE(bed->gameObject()->activeSelf());
    EXPECT_EQ(bed->PriceText->text(), "10");
    EXPECT_EQ(bed->GardenBedMeshRenderers[0]->sharedMaterial, level.disabled);
  }

  // An open field never closes or counts again.
  buyBed(closed.beds[0]);
  EXPECT_EQ(level.player().cultureFieldsCount, 1);
}

}  // namespace
