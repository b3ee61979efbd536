// Water worker zones: the chain (hidden, closed, for sale, waiting, upgrade for sale, maxed) during
// play and at start-up, the ring, the coin-by-coin payments and their schedule, the upgrades and
// their prices, the analytics, the restore at every launch and saves from before the zones.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/data/save_extension.h"
#include "game/water_worker_fixture.h"
#include "platform/log/log.h"

using garden_test::Device;
using garden_test::FieldSpec;
using water_test::FarmOptions;
using water_test::kFrame;
using water_test::Vector3;
using water_test::WaterFarm;
using water_test::Zone;
using water_test::ZoneSignals;
using water_test::ZoneSpec;

namespace {

// Six cheap beds and instant bed payments, so that the chain moves quickly.
FarmOptions Cheap(std::vector<ZoneSpec> zones, int money = 1000, int beds = 8) {
  FarmOptions o;
  // Bed prices are kept tiny next to the default 1000 money, so buying beds to move a chain along
  // hardly eats into what the zone payments need.
  o.fields = {{.beds = beds, .cost = 5}};
  o.zones = std::move(zones);
  o.level.money = money;
  o.level.costFactor = 1;
  // A zero buying time removes the wait for a bed, so the frame counts in these tests measure the
  // zone's payment alone.
  o.level.timeToBuy = 0;
  return o;
}

int Count(const std::vector<std::string>& ids, const std::string& id) {
  return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// The record as the device's store holds it now.
Velbrook::PlayerData Stored(Device& device) {
  // Preferences are read through a current store, so it has to point at this device before the
  // load; otherwise the record could come from another test's device.
  platform::Preferences::SetCurrent(&device.prefs);
  Velbrook::PlayerData p;
  // A failed load fails the test here but does not stop it, and the caller then gets a default
  // record.
  EXPECT_EQ(Velbrook::SaveExtension::TryLoad("saveKey", p, nullptr), Velbrook::SaveExtension::LoadStatus::Loaded);
  return p;
}

// Stands in the zone until the purchase in progress is bought (or `limit` frames); returns the
// frames from the moment the ring was full.
int BuyInZone(WaterFarm& farm, const Zone& z, int limit = 3000) {
  // A first purchase changes `bought` and an upgrade changes `workerLevel`. Remembering both
  // before the cloud arrives lets one helper wait for either.
  const int level = z.data().workerLevel, bought = z.data().bought;
  farm.CloudInto(z);
  // Filling the ring is waited out separately, so the returned count covers only the payment. It
  // can then be compared directly with the 1 + 0.005 x price schedule.
  farm.FramesUntil([&] { return z.ring->fillAmount() >= 1; }, 200);
  const int frames =
      farm.FramesUntil([&] { return z.data().workerLevel != level || z.data().bought != bought; }, limit);
  // The cloud leaves at once, so that it does not go on to pay for whatever the zone offers next.
  // Running into the limit is not reported here; callers check the zone's state.
  farm.CloudAway();
  return frames;
}

TEST(WaterWorkerZoneTest, UpgradePricesAreTheWorkersPriceTimesOnePointEightPerLevelInSinglePrecision) {
  struct Case {
    int cost, level, price;
  };
  // Level 0 already carries one factor, so the price is cost x 1.8^(level + 1) with the fraction
  // dropped: 100 at level 3 is 100 x 10.4976 = 1049.76, giving 1049, and 7 at level 3 is 73.48,
  // giving 73. The last case goes far beyond the int range and must stop at the int maximum
  // instead of wrapping.
  const Case cases[] = {{100, 0, 180},  {100, 1, 324},    {100, 2, 583},
                        {100, 3, 1049}, {100, 4, 1889},   {100, 5, 3401},
                        {7, 3, 73},     {333, 9, 118896}, {100000000, 40, 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cost << " at level " << c.level);
    Device device;
    // The limit of 50 stays above the highest level tried, 40, because a zone at its last level
    // would offer no upgrade and show no price.
    WaterFarm farm(device, Cheap({{.cost = c.cost, .maxLevel = 50}}));
    WaterWorkerZoneData& d = farm.zones[0].data();
    // The record is filled in before Start, which builds the zone's state from it: worker bought,
    // no beds outstanding and 5 already paid give an upgrade for sale. For a price of 73 the label
    // then reads 68.
    d.bought = 1;
    d.workerLevel = c.level;
    d.gardensUntilUpgrade = 0;
    d.currentMoney = 5;
    farm.Start();
    EXPECT_EQ(farm.zones[0].zone->cost, c.price);
    EXPECT_TRUE(farm.zones[0].UpgradeShown());
    EXPECT_EQ(farm.zones[0].upgradeCost->text(), std::to_string(c.price - 5)) << "the label shows what is still to pay";
  }
}

TEST(WaterWorkerZoneTest, AClosedZoneCountsTheBedsToGoAndOffersItsWorkerAtItsBedCount) {
  Device device;
  WaterFarm farm(device, Cheap({{.cost = 100, .gardensToOpen = 5}}));
  // Beds owned before Start count towards opening: 3 of the 5 needed leave 2 to go.
  farm.OwnBeds(3);
  farm.Start();
  const Zone& z = farm.zones[0];
  EXPECT_FALSE(z.Hidden());
  EXPECT_TRUE(z.ClosedShown());
  EXPECT_FALSE(z.BuyShown());
  EXPECT_EQ(z.bedsToGo->text(), "2");
  EXPECT_EQ(z.bedsToGoWords->text(), "more beds");
  // Closed: the zone does not listen to the cloud.
  farm.CloudInto(z);
  // A ring that was listening would be full after one second, so 1.5 seconds without any fill
  // shows that the cloud is ignored.
  farm.Seconds(1.5f);
  EXPECT_EQ(z.ring->fillAmount(), 0.0f);
  farm.CloudAway();
  // Bed indices start at 0 and beds 0 to 2 are owned, so this is the fourth bed.
  farm.BuyBed(3);
  EXPECT_EQ(z.bedsToGo->text(), "1");
  EXPECT_EQ(z.bedsToGoWords->text(), "more bed") << "one bed left: the singular";
  EXPECT_TRUE(z.ClosedShown());
  farm.BuyBed(4);
  EXPECT_FALSE(z.ClosedShown());
  EXPECT_TRUE(z.BuyShown());
  EXPECT_EQ(z.cost->text(), "100") << "the worker's full price";
  // Beds bought while the zone was closed count only towards opening it. The countdown to the
  // first upgrade still stands at its full 3.
  EXPECT_EQ(z.data().gardensUntilUpgrade, 3);
  farm.CloudInto(z);
  farm.Frames(20);
  EXPECT_GT(z.ring->fillAmount(), 0.2f) << "for sale, the zone reacts to the cloud";
}

TEST(WaterWorkerZoneTest, APlayerWhoCannotPayTheRestIsIgnored) {
  // The two amounts lie on either side of the limit: one coin short of the price, and exactly the
  // price.
  for (int money : {299, 300}) {
    SCOPED_TRACE(money);
    Device device;
    WaterFarm farm(device, Cheap({{.cost = 300}}, money));
    farm.Start();
    const Zone& z = farm.zones[0];
    ASSERT_TRUE(z.BuyShown());
    farm.CloudInto(z);
    // Four seconds are enough for the whole purchase: one for the ring and 1 + 0.005 x 300 = 2.5
    // for the payment. Nothing happening with 299 is therefore a refusal and not a payment still
    // under way.
    farm.Seconds(4);
    if (money < 300) {
      // The refusal comes before the ring starts, so the player never sees it fill for a purchase
      // that cannot be completed, and no part of the money is taken.
      EXPECT_EQ(z.ring->fillAmount(), 0.0f);
      EXPECT_EQ(farm.player().Money, money);
      EXPECT_EQ(z.data().currentMoney, 0);
      EXPECT_EQ(z.data().bought, 0);
    } else {
      EXPECT_EQ(z.data().bought, 1) << "exactly the price is enough";
      EXPECT_EQ(farm.player().Money, 0);
    }
  }
}

TEST(WaterWorkerZoneTest, APriceOf180IsPaidCoinByCoinIn1Point9SecondsAndBuysTheWorker) {
  Device device;
  // The second zone is there for the end of the test, where buying its worker shows that the
  // number in the event name follows the player's worker count.
  WaterFarm farm(device, Cheap({{.cost = 180}, {.cost = 50}}));
  farm.Start();
  ZoneSignals signals;
  platform::LogCapture log;
  const Zone& z = farm.zones[0];
  farm.CloudInto(z);
  // The ring fills in a second.
  const int ringFrames = farm.FramesUntil([&] { return z.ring->fillAmount() >= 1; }, 200);
  EXPECT_NEAR(static_cast<float>(ringFrames + 2) * kFrame, 1.0f, 3 * kFrame);
  // Coins are counted from the moment the ring is full, so that signals sent earlier do not help
  // the per-frame check below to pass.
  const int coinsBefore = signals.coins;
  const int frames = farm.FramesUntil([&] { return z.data().bought == 1; });
  // The payment lasts 1 + 0.005 x 180 = 1.9 seconds; the tolerance of three frames absorbs the
  // rounding to whole frames.
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 1.9f, 3 * kFrame);
  EXPECT_EQ(farm.player().Money, 1000 - 180);
  EXPECT_EQ(z.data().currentMoney, 0);
  EXPECT_GE(signals.coins - coinsBefore, frames - 2) << "a coin flies to the zone every frame of the payment";
  EXPECT_EQ(signals.lastCoin, z.at());
  // Ten times a second over 1.9 seconds would be about 19, so the bound of 15 leaves room for
  // frame rounding and still fails if refreshes become rare.
  EXPECT_GE(signals.spends, 15) << "the payment refreshes the money and saves about ten times a second";
  // The worker, with a vibration, at the zone; the zone waits for three beds.
  ASSERT_NE(farm.WorkerOf(z), nullptr);
  EXPECT_EQ(farm.WorkerOf(z)->workerZone, z.zone);
  EXPECT_GE(signals.vibrations, 1);
  EXPECT_TRUE(z.Hidden());
  EXPECT_EQ(farm.player().waterWorkersCount, 1);
  // The count must be exactly one: a purchase that completed on two frames in a row would send the
  // event twice.
  EXPECT_EQ(Count(farm.analytics().DesignIds(), "buy_waterworker_1"), 1);
  EXPECT_TRUE(log.Contains("+++ GA Event: buy_waterworker_1"));
  // The store is read back instead of the live record, so a purchase that was only applied in
  // memory would fail here.
  EXPECT_EQ(Stored(device).waterWorkerZoneData->at(0)->bought, 1) << "saved";
  EXPECT_EQ(Stored(device).waterWorkersCount, 1);
  // The next worker bought in the game sends the new count.
  farm.BuyBed(0);  // the second zone shows up at the next bed purchase
  ASSERT_TRUE(farm.zones[1].BuyShown());
  BuyInZone(farm, farm.zones[1]);
  EXPECT_EQ(Count(farm.analytics().DesignIds(), "buy_waterworker_2"), 1);
}

TEST(WaterWorkerZoneTest, LeavingAt100Of180KeepsWhatWasPaidAndTheRestIsPaidIn1Point4Seconds) {
  Device device;
  WaterFarm farm(device, Cheap({{.cost = 180}}));
  farm.Start();
  const Zone& z = farm.zones[0];
  farm.CloudInto(z);
  // 180 coins in 1.9 seconds are about 95 a second, so more than one can fall due in a single
  // frame. The wait may thus end slightly above 100, which is why the range below allows up to
  // 102.
  farm.FramesUntil([&] { return z.data().currentMoney >= 100; });
  farm.CloudAway();
  const int paid = z.data().currentMoney;
  ASSERT_GE(paid, 100);
  ASSERT_LE(paid, 102);
  farm.Seconds(1.5f);
  EXPECT_EQ(z.data().currentMoney, paid) << "what was paid stays with the zone";
  // Money and the zone's paid amount must always add up to the starting 1000: with 101 paid the
  // player holds 899 and the label shows 79.
  EXPECT_EQ(farm.player().Money, 1000 - paid);
  EXPECT_EQ(z.cost->text(), std::to_string(180 - paid));
  EXPECT_EQ(z.ring->fillAmount(), 0.0f) << "the ring drained";
  EXPECT_EQ(Stored(device).waterWorkerZoneData->at(0)->currentMoney, paid) << "and it is saved";
  EXPECT_EQ(Stored(device).Money, 1000 - paid);
  // Back in the zone: a new schedule for the rest, 1 + 0.005 x rest seconds.
  farm.CloudInto(z);
  farm.FramesUntil([&] { return z.ring->fillAmount() >= 1; }, 200);
  const int frames = farm.FramesUntil([&] { return z.data().bought == 1; });
  // The new schedule depends on the rest and not on the full price. With 101 already paid, 79 are
  // left and the payment takes 1 + 0.395, about 1.4 seconds.
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 1.0f + 0.005f * static_cast<float>(180 - paid), 3 * kFrame);
  EXPECT_EQ(farm.player().Money, 1000 - 180);
}

// The schedule ends at fixTime, but the due time of the next coin is a sum in single precision:
// over thousands of coins it drifts past fixTime, and the last coins fall due after it. A player
// who can pay is never left charged without the purchase: every price is bought.
TEST(WaterWorkerZoneTest, EveryPriceIsBoughtWithTheMoneyLeftExact) {
  std::vector<int> prices;
  // Prices up to 40 are tried one by one and from there in steps of 7 up to 418, so that many
  // different remainders meet the frame times.
  for (int price = 1; price <= 420; price += price < 40 ? 1 : 7) prices.push_back(price);
  for (int price : {1000, 2500, 7777, 20000, 54321, 100000}) prices.push_back(price);
  int failures = 0;
  for (float dt : {1.0f / 60, 1.0f / 144, 1.0f / 30}) {
    for (int price : prices) {
      // The large prices run at one frame rate only, because their schedules are long: 100000
      // takes 501 simulated seconds.
      if (price > 2500 && dt != 1.0f / 60) continue;
      Device device;
      // Three coins beyond the price make the result exact: 3 left means the price was charged
      // once, with no coin lost or taken twice.
      WaterFarm farm(device, Cheap({{.cost = price}}, price + 3));
      farm.Start();
      const Zone& z = farm.zones[0];
      // The cloud is placed directly and the loop steps the engine with its own `dt`, since this
      // test varies the frame time.
      farm.level.cloud->transform().SetPosition(z.at() + Vector3{0, 1, 0});
      // The ring and the schedule need about 2 + 0.005 x price seconds, so the limit leaves one
      // second for coins that fall due late. A price of 1000 gets 8 seconds, 480 frames at 60 fps.
      for (int i = 0; i < static_cast<int>((3.0f + 0.005f * static_cast<float>(price)) / dt) && z.data().bought == 0;
           ++i)
        farm.level.engine.Frame(dt);
      if (z.data().bought != 1 || farm.player().Money != 3 || z.data().currentMoney != 0) {
        // Only the first five failures are printed in full, while the total is still counted and
        // checked at the end.
        if (++failures <= 5)
          ADD_FAILURE() << "price " << price << " at " << 1 / dt << " fps: bought " << z.data().bought << ", paid "
                        << z.data().currentMoney << ", money left " << farm.player().Money;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(WaterWorkerZoneTest, ExactlyThreeBedsAfterThePurchaseOfferTheFirstUpgradeWhichLevelsTheWorker) {
  Device device;
  WaterFarm farm(device, Cheap({{.cost = 100, .maxLevel = 5}}));
  farm.Start();
  const Zone& z = farm.zones[0];
  BuyInZone(farm, z);
  WaterWorkerComponent* worker = farm.WorkerOf(z);
  ASSERT_NE(worker, nullptr);
  // The worker's bed limit is remembered before the upgrade, so that the check afterwards measures
  // the gain of one level and not a fixed number.
  const int beds = worker->maxGardensToWaterUpgraded;
  for (std::size_t i = 0; i < 2; ++i) {
    farm.BuyBed(i);
    EXPECT_TRUE(z.Hidden()) << "waiting after bed " << i + 1;
    // The countdown starts at 3 with the purchase, so the first bed leaves 2 and the second leaves
    // 1.
    EXPECT_EQ(z.data().gardensUntilUpgrade, 2 - static_cast<int>(i));
    EXPECT_EQ(Stored(device).waterWorkerZoneData->at(0)->gardensUntilUpgrade, 2 - static_cast<int>(i)) << "saved";
  }
  farm.BuyBed(2);
  ASSERT_TRUE(z.UpgradeShown());
  EXPECT_FALSE(z.BuyShown());
  EXPECT_EQ(z.zone->cost, 180);
  EXPECT_EQ(z.upgradeCost->text(), "180");
  // A further bed keeps counting down; the offer stays.
  farm.BuyBed(3);
  EXPECT_TRUE(z.UpgradeShown());
  // The third bed brought the countdown to 0 and the fourth to -1, so the offer has to hold for
  // zero and below, not for zero alone.
  EXPECT_EQ(z.data().gardensUntilUpgrade, -1);

  ZoneSignals signals;
  platform::LogCapture log;
  const int money = farm.player().Money;
  const int frames = BuyInZone(farm, z);
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 1.9f, 3 * kFrame);
  EXPECT_EQ(farm.player().Money, money - 180);
  EXPECT_EQ(z.data().workerLevel, 1);
  EXPECT_EQ(z.data().currentMoney, 0);
  // The countdown starts again at 3 and does not carry over the -1, so the extra bed bought during
  // the offer gives no head start on the next level.
  EXPECT_EQ(z.data().gardensUntilUpgrade, 3);
  EXPECT_EQ(z.zone->cost, 324) << "the next level's price";
  EXPECT_EQ(worker->maxGardensToWaterUpgraded, beds + 1);
  EXPECT_FLOAT_EQ(worker->wateringTime, 1.08f);
  EXPECT_TRUE(z.Hidden());
  EXPECT_GE(signals.vibrations, 1);
  // The event counts levels from 1 while the record counts from 0: `workerLevel` 1 is sent as
  // lvl2, although the log line says level 1.
  EXPECT_EQ(Count(farm.analytics().DesignIds(), "upgrade_waterworker_lvl2"), 1);
  EXPECT_TRUE(log.Contains("level 1"));
  EXPECT_EQ(Stored(device).waterWorkerZoneData->at(0)->workerLevel, 1);
  // Three more beds, the next level.
  for (std::size_t i = 4; i < 7; ++i) farm.BuyBed(i);
  ASSERT_TRUE(z.UpgradeShown());
  EXPECT_EQ(z.upgradeCost->text(), "324");
  BuyInZone(farm, z);
  EXPECT_EQ(Count(farm.analytics().DesignIds(), "upgrade_waterworker_lvl3"), 1);
}

TEST(WaterWorkerZoneTest, AZoneAtItsLastLevelShowsNothingIgnoresBedsAndItsWorkerComesBackAtThatLevel) {
  Device device;
  WaterFarm farm(device, Cheap({{.cost = 100, .maxLevel = 3}}));
  WaterWorkerZoneData& d = farm.zones[0].data();
  d.bought = 1;
  d.workerLevel = 3;
  // With a countdown this far below zero a zone under its last level would offer an upgrade, so
  // only the level limit keeps this one hidden.
  d.gardensUntilUpgrade = -4;
  farm.Start();
  const Zone& z = farm.zones[0];
  EXPECT_TRUE(z.Hidden());
  EXPECT_FALSE(z.buy->activeSelf());
  EXPECT_FALSE(z.closed->activeSelf());
  EXPECT_FALSE(z.upgrade->activeSelf());
  ASSERT_NE(farm.WorkerOf(z), nullptr);
  // A new worker waters 3 beds and each level adds one, so level 3 gives 6. The level is applied
  // again at the start, from the record.
  EXPECT_EQ(farm.WorkerOf(z)->maxGardensToWaterUpgraded, 3 + 3);
  farm.BuyBed(0);
  EXPECT_TRUE(z.Hidden());
  EXPECT_EQ(z.data().gardensUntilUpgrade, -4) << "bed purchases change nothing";
  farm.CloudInto(z);
  farm.Seconds(2);
  EXPECT_EQ(z.ring->fillAmount(), 0.0f);
}

TEST(WaterWorkerZoneTest, DuringPlayTheNextZoneStaysHiddenUntilABedIsBoughtAfterThePreviousWorker) {
  struct Case {
    int gardensToOpen;
    bool forSale;  // at the bed purchase after the first worker (four beds by then)
  };
  // Four beds are owned at the deciding purchase. A zone that needs 2 goes straight to being for
  // sale, and one that needs 6 appears closed with 2 to go.
  for (const Case c : {Case{2, true}, Case{6, false}}) {
    SCOPED_TRACE(c.gardensToOpen);
    Device device;
    WaterFarm farm(device, Cheap({{.cost = 50}, {.cost = 50, .gardensToOpen = c.gardensToOpen}}));
    farm.Start();
    const Zone& second = farm.zones[1];
    EXPECT_TRUE(second.Hidden());
    // Three beds already satisfy the case that needs 2, so the zone staying hidden is due to the
    // first worker not being bought.
    for (std::size_t i = 0; i < 3; ++i) farm.BuyBed(i);
    EXPECT_TRUE(second.Hidden()) << "hidden whatever the bed count";
    BuyInZone(farm, farm.zones[0]);
    EXPECT_TRUE(second.Hidden()) << "the purchase itself reveals nothing";
    farm.BuyBed(3);
    EXPECT_FALSE(second.Hidden());
    EXPECT_EQ(second.BuyShown(), c.forSale);
    EXPECT_EQ(second.ClosedShown(), !c.forSale);
    if (!c.forSale) {
      EXPECT_EQ(second.bedsToGo->text(), "2");
    }
    if (!c.forSale) {
      farm.BuyBed(4);
      EXPECT_EQ(second.bedsToGo->text(), "1");
      farm.BuyBed(5);
      EXPECT_TRUE(second.BuyShown());
    }
  }
}

TEST(WaterWorkerZoneTest, AtTheNextStartUpAZoneWithEnoughBedsIsOfferedEvenIfThePreviousWorkerIsNotBought) {
  struct Case {
    int bought;  // beds bought during the first launch
    bool offered;
  };
  // The second zone needs 2 beds. Three are enough for the offer at start-up, while one is not,
  // and then the zone stays hidden instead of showing as closed.
  for (const Case c : {Case{3, true}, Case{1, false}}) {
    SCOPED_TRACE(c.bought);
    Device device;
    const FarmOptions options = Cheap({{.cost = 50}, {.cost = 50, .gardensToOpen = 2}});
    {
      WaterFarm first(device, options);
      first.Start();
      for (int i = 0; i < c.bought; ++i) first.BuyBed(static_cast<std::size_t>(i));
      EXPECT_TRUE(first.zones[1].Hidden()) << "during play: hidden while the first worker is not bought";
    }
    // The first farm is gone by now and only the device remains, so whatever this launch knows
    // comes from the save.
    WaterFarm again(device, options);
    again.Start();
    EXPECT_EQ(again.zones[1].BuyShown(), c.offered);
    EXPECT_EQ(again.zones[1].Hidden(), !c.offered);
    EXPECT_TRUE(again.zones[0].BuyShown());
    if (c.offered) {
      // An offered zone has to be fully usable out of order: its worker can be bought while the
      // first zone is still for sale.
      BuyInZone(again, again.zones[1]);
      EXPECT_EQ(again.zones[1].data().bought, 1);
    }
  }
}

TEST(WaterWorkerZoneTest, ARelaunchBringsBackTheZonesTheWorkerLevelsAndAHalfPaidZone) {
  Device device;
  const FarmOptions options = Cheap({{.cost = 60, .maxLevel = 4}, {.cost = 400}, {.cost = 900, .gardensToOpen = 20}});
  int paid = 0, money = 0, level = 0;
  {
    WaterFarm farm(device, options);
    farm.Start();
    BuyInZone(farm, farm.zones[0]);
    for (std::size_t i = 0; i < 3; ++i) farm.BuyBed(i);
    BuyInZone(farm, farm.zones[0]);  // level 1
    level = farm.zones[0].data().workerLevel;
    ASSERT_EQ(level, 1);
    // This fourth bed does two things: it reveals the second zone, whose predecessor is now
    // bought, and it lowers the first zone's countdown from 3 to 2, the value expected after the
    // relaunch.
    farm.BuyBed(3);  // the second zone shows up, for sale; the first counts down
    ASSERT_TRUE(farm.zones[1].BuyShown());
    farm.CloudInto(farm.zones[1]);
    // Stopping at about 150 of 400 leaves a real remainder, so both the amount already paid and
    // the rest can be checked after the relaunch.
    farm.FramesUntil([&] { return farm.zones[1].data().currentMoney >= 150; });
    farm.CloudAway();
    paid = farm.zones[1].data().currentMoney;
    money = farm.player().Money;
    farm.Frames(2);
  }
  WaterFarm farm(device, options);
  farm.Start();
  const Zone& first = farm.zones[0];
  const Zone& second = farm.zones[1];
  EXPECT_TRUE(first.Hidden()) << "waiting for two more beds";
  EXPECT_EQ(first.data().gardensUntilUpgrade, 2);
  EXPECT_EQ(first.data().workerLevel, level);
  ASSERT_NE(farm.WorkerOf(first), nullptr);
  EXPECT_EQ(farm.WorkerOf(first)->maxGardensToWaterUpgraded, 3 + level) << "the worker is back at its level";
  EXPECT_TRUE(second.BuyShown());
  EXPECT_EQ(second.data().currentMoney, paid);
  EXPECT_EQ(second.cost->text(), std::to_string(400 - paid));
  EXPECT_EQ(farm.player().Money, money);
  EXPECT_EQ(farm.WorkerOf(second), nullptr);
  EXPECT_TRUE(farm.zones[2].Hidden()) << "the second zone's worker is not bought, and 20 beds are not owned";
  // Only the bought zone brings a worker back; the half-paid one must not create a worker early.
  EXPECT_EQ(farm.Workers().size(), 1u);
  // The half-paid zone takes the rest.
  BuyInZone(farm, second);
  EXPECT_EQ(second.data().bought, 1);
  // Both launches together charge 400 for the zone: with 151 paid before, only 249 are taken now.
  EXPECT_EQ(farm.player().Money, money - (400 - paid));
}

TEST(WaterWorkerZoneTest, WhatWasPaidBeyondALoweredPriceGoesBackAndTheZoneIsBoughtAtOnce) {
  Device device;
  {
    WaterFarm farm(device, Cheap({{.cost = 500}}));
    farm.Start();
    farm.CloudInto(farm.zones[0]);
    // At least 300 of the 500 are paid, which is more than the whole price of 200 at the next
    // launch but not enough to buy the worker in this one.
    farm.FramesUntil([&] { return farm.zones[0].data().currentMoney >= 300; });
    farm.CloudAway();
  }
  const int paid = Stored(device).waterWorkerZoneData->at(0)->currentMoney;
  const int money = Stored(device).Money;
  platform::LogCapture log;
  WaterFarm farm(device, Cheap({{.cost = 200}}));  // the level's price came down
  farm.Start();
  const Zone& z = farm.zones[0];
  // Only the excess is returned. With 301 paid, 101 go back to the player and 200 stay in the zone
  // as full payment.
  EXPECT_EQ(farm.player().Money, money + paid - 200);
  EXPECT_EQ(z.data().currentMoney, 200);
  EXPECT_EQ(z.cost->text(), "0");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "given back"));
  // Nothing is left to pay, yet the worker is not handed over at start-up: the player still has to
  // stand in the zone until the ring is full.
  BuyInZone(farm, z);
  EXPECT_EQ(z.data().bought, 1);
  EXPECT_EQ(farm.player().Money, money + paid - 200) << "nothing more is charged";
}

// A game saved before the farm had water worker zones: its record holds the bed entries and an
// empty zone list. The zones get their starting records at the start, with one line in the log.
TEST(WaterWorkerZoneTest, ASaveWithoutZoneRecordsGetsTheMissingStartingRecords) {
  struct Case {
    const char* name;
    int savedZones;  // zones of the earlier launch
  };
  for (const Case c : {Case{"no zone records", 0}, Case{"one of three", 1}}) {
    SCOPED_TRACE(c.name);
    Device device;
    const std::vector<ZoneSpec> zones{{.cost = 50, .maxLevel = 4}, {.cost = 70}, {.cost = 90, .gardensToOpen = 1}};
    {
      // With 0 saved zones the range is empty and the earlier farm has none; with 1 it has only
      // the first. The later launch then finds fewer records than zones.
      WaterFarm before(device, Cheap(std::vector<ZoneSpec>(zones.begin(), zones.begin() + c.savedZones)));
      before.OwnBeds(3);
      if (c.savedZones > 0) {
        before.zones[0].data().bought = 1;
        before.zones[0].data().workerLevel = 2;
      }
      before.Start();
    }
    ASSERT_EQ(Stored(device).waterWorkerZoneData->size(), static_cast<std::size_t>(c.savedZones));
    ASSERT_TRUE(Stored(device).IsInitializedGardenBedDatas);
    platform::LogCapture log;
    WaterFarm farm(device, Cheap(zones));
    farm.Start();
    int lines = 0;
    // Each matching line adds 1, since the comparison yields a bool. One line is expected whether
    // two or three records were missing.
    for (const auto& line : log.Lines()) lines += line.text.find("watering-worker zone records") != std::string::npos;
    EXPECT_EQ(lines, 1);
    const auto& records = *farm.player().waterWorkerZoneData;
    ASSERT_EQ(records.size(), 3u);
    // The saved list and the zone must refer to the same record. With a separate copy, payments
    // made through the zone would never reach the save.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(records[i], farm.zones[i].zone->data) << "zone " << i;
    EXPECT_EQ(records[0]->maxLevel, 4);
    if (c.savedZones == 0) {
      EXPECT_TRUE(farm.zones[0].BuyShown()) << "for sale: three beds are owned";
      EXPECT_TRUE(farm.zones[2].BuyShown()) << "enough beds at start-up";
      // This zone's predecessor is not bought here, so its offer rests on the start-up rule, which
      // looks at the bed count alone.
      EXPECT_TRUE(farm.zones[1].BuyShown());
      BuyInZone(farm, farm.zones[0]);
      EXPECT_EQ(farm.zones[0].data().bought, 1);
    } else {
      // Filling in the missing records must only add to the list. Replacing the first entry would
      // cost the player a worker and its two levels.
      EXPECT_EQ(records[0]->workerLevel, 2) << "the saved zone is kept";
      ASSERT_NE(farm.WorkerOf(farm.zones[0]), nullptr);
      EXPECT_TRUE(farm.zones[1].BuyShown());
    }
  }
}

}  // namespace
