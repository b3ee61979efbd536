// Buying garden beds: the ring, the coin-by-coin payment, completion, repricing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/data/save_extension.h"
#include "game/garden_fixture.h"
#include "platform/log/log.h"
#include "support/alloc_counter.h"

using garden_test::Device;
using garden_test::FieldSpec;
using garden_test::GardenLevel;
using garden_test::SignalLog;

namespace {

// Hovers until the ring is full and the payment has begun; returns the frames that took.
int HoverUntilPaying(GardenLevel& level, GardenBedComponent* bed) {
  // Runs two frames itself, which FramesUntil does not see. They are added to the result so that
  // the count starts with the cloud's move.
  level.CloudOver(bed);
  return 2 + level.FramesUntil([&] { return static_cast<bool>(level.buy->dropCoins); });
}

// The payment lasts timeToBuy for the unpaid share of the price plus half a second per 100 coins:
// 2 s + 1 s = 3 s, or 180 frames at 60 a second.
TEST(GardenBuyTest, APriceOf200PaysOutInThreeSecondsAfterTheRingAndCompletesThePurchase) {
  Device device;
  GardenLevel level(device, {{.beds = 2, .cost = 200}}, {.timeToBuy = 2});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  SignalLog signals;
  int onBuy = 0;
  // onBuy belongs to the buy system and is separate from the global BoughtGardenSignal, so each
  // gets its own count.
  level.buy->onBuy.Subscribe([&] { ++onBuy; });
  platform::LogCapture log;

  const int ringFrames = HoverUntilPaying(level, bed);
  EXPECT_NEAR(ringFrames, 60, 3);  // one full turn per second
  // Filling the ring is free. The balance changes only once the payment runs.
  EXPECT_EQ(level.player().Money, 1000);

  const int payFrames = level.FramesUntil([&] { return bed->GardenBedData->IsBought; });
  EXPECT_NEAR(payFrames, 180, 2);  // 2 s x (1 - 0) + 200 / 100 x 0.5 s
  EXPECT_EQ(level.player().Money, 800);
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, 200);
  EXPECT_EQ(signals.coins, payFrames - 1);  // one coin each frame of the payment, none after it ended
  EXPECT_EQ(signals.lastCoin, bed->transform().position());

  // Completion.
  EXPECT_TRUE(level.saved(0).IsBought);
  EXPECT_FALSE(bed->PriceText->gameObject()->activeSelf());
  EXPECT_EQ(bed->GardenBedMeshRenderers[0]->sharedMaterial, bed->ActiveMaterial);
  EXPECT_EQ(bed->FillImage->fillAmount(), 0);
  EXPECT_EQ(level.player().totalBoughtGardens, 1);
  EXPECT_EQ((*level.player().boughtGardens)[0], 2);
  // The remaining bed of the field now costs 200 x 1.5 = 300.
  EXPECT_EQ(level.beds[1]->PriceText->text(), "300");
  EXPECT_EQ(onBuy, 1);
  EXPECT_EQ(signals.bought, 1);
  EXPECT_EQ(signals.watering, 1);
  EXPECT_EQ(signals.spendValues, std::vector<int>{0});
  // The cloud never left the bed, so watering has to begin without a new contact.
  EXPECT_EQ(level.watering->currentGardenBeds[0], bed);  // the cloud rains on it at once
  EXPECT_TRUE(level.cloud->raining);
  EXPECT_EQ(device.analytics.DesignIds(), std::vector<std::string>{"buy_gardenbed_1"});
  EXPECT_TRUE(log.Contains("+++ GA Event: buy_gardenbed_1"));
}

// The coins that fly and the coins that are paid follow different clocks: one flies each frame,
// while money moves by the schedule.
TEST(GardenBuyTest, ACoinFliesEveryFrameOfThePaymentEvenWhenTheScheduleMovesNoMoney) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .cost = 10}}, {.timeToBuy = 2});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  HoverUntilPaying(level, bed);
  // Created once the ring is full, so the 30 coins counted are those of the 30 payment frames.
  SignalLog signals;

  level.Frames(30);  // half a second at one coin per 0.205 s
  EXPECT_EQ(signals.coins, 30);
  EXPECT_EQ(signals.lastCoin, bed->transform().position());
  // The whole payment takes 2 s + 10 / 200 s = 2.05 s, so coins fall due at 0.205 and 0.41 s. The
  // third would come at 0.615 s, after the half second that has run.
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, 2);
  EXPECT_EQ(level.player().Money, 998);
  EXPECT_EQ(bed->PriceText->text(), "8");
  EXPECT_NEAR(signals.updateText, 4, 1);  // the label and balance refresh every 0.1 s
}

TEST(GardenBuyTest, LeavingTheRingEarlyTakesNoMoneyAndDrainsTheRingAsFastAsItFilled) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .cost = 50}});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  level.CloudOver(bed);
  // With the two frames of CloudOver this makes 30, half of the 60 that a full ring takes.
  level.Frames(28);
  EXPECT_NEAR(bed->FillImage->fillAmount(), 0.5f, 0.05f);

  level.CloudAway();
  // CloudAway has already run two frames of the drain, so they are added here. Half a ring should
  // then empty in about the 30 frames it took to fill.
  const int drainFrames = 2 + level.FramesUntil([&] { return bed->FillImage->fillAmount() <= 0; });
  EXPECT_NEAR(drainFrames, 30, 3);
  EXPECT_FALSE(level.buy->dropCoins);
  EXPECT_EQ(level.player().Money, 1000);
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, 0);
  EXPECT_FALSE(bed->GardenBedData->IsBought);
}

TEST(GardenBuyTest, WhatWasPaidStaysWithTheBedAcrossARelaunchAndTheRemainderPaysOnANewSchedule) {
  Device device;
  // From the second launch on the saved entries are copies, so every write to them shows.
  { GardenLevel(device, {{.beds = 1, .cost = 100}}).Start(); }
  // Kept outside the launch's scope, so the second launch can be compared with what the first one
  // really paid.
  int spent = 0;
  {
    GardenLevel level(device, {{.beds = 1, .cost = 100}}, {.timeToBuy = 2});
    level.Start();
    GardenBedComponent* bed = level.beds[0];
    HoverUntilPaying(level, bed);
    // The schedule is 2 s + 100 / 200 s = 2.5 s, or 150 frames. Half of them pay about 50 coins,
    // and the tolerance allows for the frames in which the cloud leaves.
    level.Frames(75);  // half of 2.5 s
    level.CloudAway();
    spent = bed->GardenBedData->CurrentSpendMoney;
    EXPECT_NEAR(spent, 50, 3);
    EXPECT_EQ(level.player().Money, 1000 - spent);
    EXPECT_FALSE(level.buy->dropCoins);
    // The amount was read after the cloud left, so ten more frames would show a payment that still
    // runs.
    level.Frames(10);
    EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, spent);  // the payment really stopped
    level.bootstrap->GameRestart(0);
  }
  GardenLevel level(device, {{.beds = 1, .cost = 100}}, {.timeToBuy = 2});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, spent);
  EXPECT_EQ(level.player().Money, 1000 - spent);
  EXPECT_EQ(bed->PriceText->text(), std::to_string(100 - spent));

  HoverUntilPaying(level, bed);
  const int payFrames = level.FramesUntil([&] { return bed->GardenBedData->IsBought; });
  const int remainder = 100 - spent;
  // The schedule is worked out anew from the remainder. With 50 coins left it is 2 x 0.5 + 50 /
  // 200 = 1.25 s, or 75 frames.
  const float expected = 2.0f * static_cast<float>(remainder) / 100 + static_cast<float>(remainder) / 200;
  EXPECT_NEAR(payFrames, expected * 60, 2);
  // Both launches together take exactly the price of 100, so nothing is charged twice or lost in
  // between.
  EXPECT_EQ(level.player().Money, 900);
  EXPECT_TRUE(level.saved(0).IsBought);
  EXPECT_EQ(level.saved(0).CurrentSpendMoney, 100);
}

TEST(GardenBuyTest, ThePaymentWaitsForMoneyAndCatchesUpAtSixteenCoinsAFrame) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .cost = 100}}, {.timeToBuy = 2});  // one coin per 0.025 s
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  HoverUntilPaying(level, bed);
  // Emptied only after the payment has begun, because a contact without enough money would not
  // start one.
  level.player().Money = 0;
  // One second makes 1 / 0.025 = 40 coins due while none can be paid.
  level.Frames(60);
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, 0);

  level.player().Money = 1000;
  level.Frames(1);
  // The debt of about 40 coins is not paid at once: 16 go in the first frame and 16 in the second,
  // which shows the limit for each frame.
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, 16);
  level.Frames(1);
  EXPECT_EQ(bed->GardenBedData->CurrentSpendMoney, 32);
}

TEST(GardenBuyTest, ExactlyEnoughMoneyBuysTheBedAndLeavesNothing) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .cost = 50}}, {.timeToBuy = 1, .money = 50});
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  HoverUntilPaying(level, bed);
  level.FramesUntil([&] { return bed->GardenBedData->IsBought; });
  // FramesUntil also returns when it reaches its frame limit, so the purchase is checked once more
  // here.
  EXPECT_TRUE(bed->GardenBedData->IsBought);
  EXPECT_EQ(level.player().Money, 0);
}

TEST(GardenBuyTest, ABedWithNothingLeftToPayIsHandedOverWhenTheRingIsFull) {
  struct Case {
    const char* name;
    int cost, spent;
  };
  // The price minus what was paid is 0, 0 and -5. A remainder below zero must count as paid as
  // well.
  for (Case c :
       {Case{"free bed", 0, 0}, Case{"paid in full", 20, 20}, Case{"price fell below what was paid", 20, 25}}) {
    SCOPED_TRACE(c.name);
    Device device;
    // Five coins are less than the price of 20, so only the remaining amount can let the bed
    // through. The same five at the end show that nothing was charged or refunded.
    GardenLevel level(device, {{.beds = 2, .cost = c.cost}}, {.money = 5});
    level.Start();
    GardenBedComponent* bed = level.beds[0];
    // Set after the start, so the refund that is made at load does not touch the overpaid case.
    bed->GardenBedData->CurrentSpendMoney = c.spent;
    SignalLog signals;
    level.CloudOver(bed);
    // Does not count the two frames of CloudOver, which the tolerance below covers.
    const int frames = level.FramesUntil([&] { return bed->GardenBedData->IsBought; }, 200);
    EXPECT_TRUE(bed->GardenBedData->IsBought);
    EXPECT_NEAR(frames, 60, 3);
    EXPECT_EQ(level.player().Money, 5);
    EXPECT_EQ(level.player().totalBoughtGardens, 1);
    EXPECT_EQ(signals.bought, 1);
    EXPECT_EQ(device.analytics.DesignIds(), std::vector<std::string>{"buy_gardenbed_1"});
  }
}

TEST(GardenBuyTest, APurchaseRaisesThePricesOfItsFieldOnly) {
  Device device;
  GardenLevel level(device, {{.beds = 3, .cost = 50}, {.beds = 2, .cost = 80}}, {.costFactor = 1.5f, .timeToBuy = 0});
  level.Start();
  auto& field = level.fields[0].beds;
  auto& other = level.fields[1].beds;
  // A label text the game would not write itself, so any refresh of this field's prices would
  // show.
  other[0]->PriceText->SetText("untouched");

  auto buyBed = [&](GardenBedComponent* bed) {
    level.CloudOver(bed);
    level.FramesUntil([&] { return bed->GardenBedData->IsBought; });
    level.CloudAway();
  };
  buyBed(field[0]);
  // 50 x 1.5 = 75, for each bed of the field that is not bought yet.
  EXPECT_EQ(field[1]->GardenBedData->Cost, 75);
  EXPECT_EQ(field[1]->PriceText->text(), "75");
  EXPECT_EQ(field[2]->PriceText->text(), "75");
  EXPECT_EQ(other[0]->GardenBedData->Cost, 80);
  EXPECT_EQ(other[0]->PriceText->text(), "untouched");  // prices that did not rise keep their labels

  // Written straight into the bed, so the 12 coins do not come out of the balance that is checked
  // at the end.
  field[2]->GardenBedData->CurrentSpendMoney = 12;
  buyBed(field[1]);
  EXPECT_EQ(field[2]->GardenBedData->Cost, 112);  // 75 x 1.5 = 112.5, truncated
  EXPECT_EQ(field[2]->PriceText->text(), "100");  // what is left after the 12 already paid
  EXPECT_EQ(level.player().Money, 1000 - 50 - 75);
}

TEST(GardenBuyTest, ASteadyPaymentFrameAllocatesNothing) {
  Device device;
  GardenLevel level(device, {{.beds = 1, .cost = 2000}}, {.timeToBuy = 2, .money = 5000});  // 12 s
  level.Start();
  GardenBedComponent* bed = level.beds[0];
  HoverUntilPaying(level, bed);
  // Lets allocations that happen once at the beginning of a payment pass before the counting
  // starts.
  level.Frames(40);
  const int before = bed->GardenBedData->CurrentSpendMoney;
  {
    // Counts only inside this block, so the checks and the level's clean-up stay out of it.
    test_support::AllocationCounter counter;
    level.Frames(120);  // coins, label refreshes and saves
    EXPECT_EQ(counter.count(), 0);
  }
  // Shows that the frames measured did pay. 2000 coins in 12 s are about 167 a second, so two
  // seconds move about 333.
  EXPECT_GT(bed->GardenBedData->CurrentSpendMoney, before + 300);
}

// The saved entries are copies from the second launch on: their price must follow the live one,
// or the record shows beds "paid beyond their price" (820 paid of a stale 450, say).
TEST(GardenBuyTest, TheSavedRecordKeepsEveryBedsLivePriceAcrossRelaunches) {
  Device device;
  const std::vector<FieldSpec> farm = {{.beds = 3, .cost = 50}};
  { GardenLevel(device, farm, {.costFactor = 1.5f}).Start(); }
  // Reads the record back from the preferences and not from memory, so it shows what a relaunch
  // would load.
  auto stored = [] { return Velbrook::SaveExtension::Load("saveKey", Velbrook::PlayerData{}); };
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    GardenLevel level(device, farm, {.costFactor = 1.5f});
    level.Start();
    // The first launch buys bed 0 and the second buys bed 1, so both raise the price of beds that
    // are still for sale.
    GardenBedComponent* bed = level.beds[static_cast<std::size_t>(launch)];
    level.CloudOver(bed);
    level.FramesUntil([&] { return bed->GardenBedData->IsBought; });
    level.CloudAway();
    const Velbrook::PlayerData record = stored();
    for (std::size_t i = 0; i < level.beds.size(); ++i) {
      const GardenBedData& live = *level.beds[i]->GardenBedData;
      const GardenBedData& saved = *record.GardenBedDatas->at(i);
      // After the first purchase the beds left go from 50 to 75, and the stored price has to make
      // the same step.
      EXPECT_EQ(saved.Cost, live.Cost) << "bed " << i;
      if (!saved.IsBought) {
        EXPECT_LE(saved.CurrentSpendMoney, saved.Cost) << "bed " << i;
      }
    }
  }
}

// A bed can hold more than its price when prices fall between launches (a designer lowers a
// field's price or the cost factor) or in a damaged save: the excess goes back to the player.
TEST(GardenBuyTest, MoneyPaidBeyondABedsPriceIsGivenBackAtLoadWithOneLogLine) {
  Device device;
  {
    GardenLevel first(device, {{.beds = 3, .cost = 450}});
    first.Start();
    // Against a price of 450 the first bed holds 370 too much and the second 50 too much. The
    // third, with 100, is still being paid.
    first.beds[0]->GardenBedData->CurrentSpendMoney = 820;
    first.beds[1]->GardenBedData->CurrentSpendMoney = 500;
    first.beds[2]->GardenBedData->CurrentSpendMoney = 100;
    first.player().Money = 100;
    // Writes the changed amounts to the Device before this launch ends, so the next one loads
    // them.
    Velbrook::Bootstrap::SaveGame();
  }
  // Has to exist before the second launch starts, because the warning is written while the record
  // loads.
  platform::LogCapture log;
  GardenLevel level(device, {{.beds = 3, .cost = 450}});
  level.Start();
  EXPECT_EQ(level.player().Money, 100 + 370 + 50);
  EXPECT_EQ(level.beds[0]->GardenBedData->CurrentSpendMoney, 450);
  EXPECT_EQ(level.beds[1]->GardenBedData->CurrentSpendMoney, 450);
  EXPECT_EQ(level.beds[2]->GardenBedData->CurrentSpendMoney, 100) << "a bed paid in part keeps what it holds";
  EXPECT_EQ(level.saved(0).CurrentSpendMoney, 450);
  EXPECT_EQ(level.beds[0]->PriceText->text(), "0");
  std::size_t lines = 0;
  // Counts lines by a word of the message, so two overpaid beds must still give a single line.
  for (const auto& line : log.Lines()) lines += line.text.find("beyond") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u) << "one line for the whole load";
  // The line names the total given back, 370 + 50 = 420.
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "420"));

  // The bed is paid: hovering hands it over without taking a coin.
  const int money = level.player().Money;
  level.CloudOver(level.beds[0]);
  level.FramesUntil([&] { return level.beds[0]->GardenBedData->IsBought; });
  EXPECT_TRUE(level.beds[0]->GardenBedData->IsBought);
  EXPECT_EQ(level.player().Money, money);
}

}  // namespace
