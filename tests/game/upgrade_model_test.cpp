// The upgrade model: prices, the level display, buying at and past the maximum, the tutorial
// finger.
#include <gtest/gtest.h>

#include <vector>

#include "framework/framework_fixture.h"
#include "framework/signals/signals.h"
#include "game/economy_fixture.h"
#include "platform/render/image.h"
#include "tutorial/tutorial_finger.h"
#include "upgrades/upgrade.h"

using economy_testing::MakeRow;
using economy_testing::Row;

namespace {

constexpr float kFrame = 1.0f / 60;

// A bare upgrade on a row of controls, in a started framework scene; records the signals a
// purchase sends.
struct UpgradeModelTest : ::testing::Test {
  testing_support::FrameworkScene s;
  Row row;
  Upgrade upgrade;
  std::vector<int> spent;
  int vibrations = 0;

  // The row is made under the scene's root once the scene has started, and its controls are handed
  // to the upgrade. Init is left to the tests, since each one first sets its own record. The
  // subscriptions name this fixture as owner, which is what lets TearDown find them.
  void SetUp() override {
    s.State(Velbrook::GameStateID::Game);
    s.Start();
    auto* panel = s.engine.scene.CreateObject("Panel", s.root);
    row = MakeRow(s.engine.scene, panel, "Row");
    upgrade.upgradeUiRefs = row.refs;
    platform::Signals::Get<SpendMoneySignal>().Subscribe([this](int v) { spent.push_back(v); }, this);
    platform::Signals::Get<VibrationSignal>().Subscribe([this] { ++vibrations; }, this);
  }
  // The signals are reached by type through Get and do not belong to the fixture, while the
  // handlers capture this. Left subscribed, they would write into a fixture that no longer exists.
  void TearDown() override {
    platform::Signals::Get<SpendMoneySignal>().UnsubscribeOwner(this);
    platform::Signals::Get<VibrationSignal>().UnsubscribeOwner(this);
  }
  // Overwrites the record the upgrade already points to, so the pointer stays the same. Call Init
  // afterwards to bring the labels and the button in line with it.
  void Record(UpgradeData d) { *upgrade.upgradeData = d; }
  void Tutorial(bool completed) { s.bootstrap->GameData()->completedTutorial = completed; }
};

// The fraction is dropped at every purchase and the next price starts from the whole number. With
// 10 and 1.15 the steps are 11.5 to 11, 12.65 to 12, 13.8 to 13, 14.95 to 14 and 16.1 to 16.
// Compounding without truncation would give other prices.
TEST_F(UpgradeModelTest, PricesGrowByTheFactorTruncatedAfterEachStep) {
  struct Case {
    int first;
    float factor;
    std::vector<int> prices;
  } cases[] = {
      {100, 1.2f, {100, 120, 144, 172, 206, 247, 296}},
      {100, 0.0f, {100, 0, 0, 0}},
      {100, 0.5f, {100, 50, 25, 12, 6}},
      {75, 1.0f, {75, 75, 75}},
      {10, 1.15f, {10, 11, 12, 13, 14, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " x " << c.factor);
    // Level 1 of 100 leaves room for all the purchases, so the maximum plays no part.
    Record({c.first, 1, 100, c.factor});
    upgrade.Init();
    spent.clear();
    // A list of n prices takes n - 1 purchases. The last price is reached but not paid, so it is
    // read from the record below.
    for (std::size_t i = 0; i + 1 < c.prices.size(); ++i) upgrade.LevelUp(nullptr);
    std::vector<int> paid = spent;
    paid.push_back(upgrade.upgradeData->upgradeCost);
    EXPECT_EQ(paid, c.prices) << "each purchase pays the price before the rise";
    EXPECT_EQ(row.cost->text(), std::to_string(c.prices.back()));
  }
}

// A level equal to the maximum and one above it, 10 and 12 of 10, are treated alike: MAX and a
// disabled button. The price label keeps showing the record's price even then.
TEST_F(UpgradeModelTest, InitShowsTheLevelAndPriceOrMaxAndDisablesTheButtonAtTheMaximum) {
  struct Case {
    UpgradeData record;
    const char* level;
    const char* cost;
    bool pressable;
  } cases[] = {
      {{100, 3, 10, 1.2f}, "LVL 3", "100", true}, {{0, 0, 10, 1.2f}, "LVL 0", "0", true},
      {{250, 9, 10, 1.2f}, "LVL 9", "250", true}, {{480, 10, 10, 1.2f}, "MAX", "480", false},
      {{480, 12, 10, 1.2f}, "MAX", "480", false},
  };
  for (const Case& c : cases) {
    // Switched on before every case, so a disabled button can only be the work of this case's
    // Init.
    row.button->interactable = true;
    Record(c.record);
    upgrade.Init();
    EXPECT_EQ(upgrade.button, row.button);
    EXPECT_EQ(row.level->text(), c.level);
    EXPECT_EQ(row.cost->text(), c.cost);
    EXPECT_EQ(row.button->interactable, c.pressable) << c.level;
  }
}

// The signal carries the old price, 100, and only then does the record hold 100 x 1.2 = 120. A
// listener to the signal therefore gets what was paid, not what comes next.
TEST_F(UpgradeModelTest, APurchasePaysVibratesRaisesThePriceAndTheLevel) {
  Record({100, 3, 10, 1.2f});
  upgrade.Init();
  upgrade.LevelUp(nullptr);
  EXPECT_EQ(spent, std::vector<int>{100});
  EXPECT_EQ(vibrations, 1);
  EXPECT_EQ(upgrade.upgradeData->level, 4);
  EXPECT_EQ(upgrade.upgradeData->upgradeCost, 120);
  EXPECT_EQ(row.level->text(), "LVL 4");
  EXPECT_EQ(row.cost->text(), "120");
  EXPECT_FALSE(upgrade.maxLevel);
  EXPECT_TRUE(row.button->interactable);
}

// The purchase from 9 to 10 is an ordinary one: 200 is raised to 240 and the level goes up.
// LevelUp itself switches the button off on arrival, without another Init.
TEST_F(UpgradeModelTest, BuyingAtLevelNineOfTenReachesMaxAndDisablesTheButton) {
  Record({200, 9, 10, 1.2f});
  upgrade.Init();
  upgrade.LevelUp(nullptr);
  EXPECT_EQ(upgrade.upgradeData->level, 10);
  EXPECT_EQ(row.level->text(), "MAX");
  EXPECT_EQ(row.cost->text(), "240") << "the raised price";
  EXPECT_FALSE(row.button->interactable);
  EXPECT_FALSE(upgrade.maxLevel) << "the flag waits for a purchase made at the maximum";
}

// LevelUp does not refuse at the maximum: it still sends the payment of 240 and raises the price
// to 288, and only the level is held at 10. What stops a player is the disabled button, so code
// that calls LevelUp directly has to look at the level first.
TEST_F(UpgradeModelTest, BuyingAtTheMaximumPaysRaisesThePriceKeepsTheLevelAndSetsTheFlag) {
  Record({240, 10, 10, 1.2f});
  upgrade.Init();
  upgrade.LevelUp(nullptr);
  EXPECT_EQ(spent, std::vector<int>{240});
  EXPECT_EQ(vibrations, 1);
  EXPECT_EQ(upgrade.upgradeData->level, 10);
  EXPECT_EQ(upgrade.upgradeData->upgradeCost, 288);
  EXPECT_TRUE(upgrade.maxLevel);
  EXPECT_EQ(row.level->text(), "MAX");
  EXPECT_EQ(row.cost->text(), "288");
}

// The tutorial is still unfinished when the first purchase hides the finger, so LevelUp hides it
// by itself. Init hides it only when the tutorial is done.
TEST_F(UpgradeModelTest, TheFingerGoesOnTheFirstPurchaseAndAtInitOnceTheTutorialIsDone) {
  Record({10, 1, 10, 1.2f});
  Tutorial(false);
  upgrade.Init();
  EXPECT_TRUE(row.FingerShown()) << "shown during the tutorial";
  upgrade.LevelUp(nullptr);
  EXPECT_FALSE(row.FingerShown()) << "gone with the first purchase";

  // Shown again by hand, so that the next Init has something to hide.
  row.finger->gameObject()->SetActive(true);
  Tutorial(true);
  upgrade.Init();
  EXPECT_FALSE(row.FingerShown()) << "hidden at start-up after the tutorial";
}

// The refs carry no finger here, and Init, HideTutorialFinger and LevelUp each have to cope with
// that.
TEST_F(UpgradeModelTest, ControlsWithoutAFingerAreFine) {
  auto* panel = s.engine.scene.CreateObject("Other", s.root);
  Row bare = MakeRow(s.engine.scene, panel, "Bare", false);
  upgrade.upgradeUiRefs = bare.refs;
  Record({10, 1, 10, 1.2f});
  Tutorial(true);
  upgrade.Init();
  upgrade.HideTutorialFinger();
  upgrade.LevelUp(nullptr);
  EXPECT_EQ(bare.level->text(), "LVL 2");
}

// The caller supplies the buffer, which must have room for the prefix and the digits. A negative
// level keeps its sign.
TEST_F(UpgradeModelTest, AnalyticsIdsAreThePrefixFollowedByTheDecimalLevel) {
  char buffer[96];
  EXPECT_EQ(Upgrade::AnalyticsId("upgrade_worker_capacity_lvl", 3, buffer), "upgrade_worker_capacity_lvl3");
  EXPECT_EQ(Upgrade::AnalyticsId("upgrade_cloud_capacity_lvl", 10, buffer), "upgrade_cloud_capacity_lvl10");
  char label[24];
  EXPECT_EQ(Upgrade::LevelLabel(-2, label), "LVL -2");
}

// One pulse takes 48 frames, or 0.8 s: from full size down to 0.55 at frame 24 and back. Frame 600
// is 12 x 48 + 24, the small end again, and 624 is 13 x 48, the large end. Frame 60 is 12 frames
// into the second pulse, on the way down.
TEST_F(UpgradeModelTest, TheTutorialFingerPulsesToHalfSizeAndBackForever) {
  platform::Transform& t = row.finger->transform();
  int frames = 0;  // frames since the finger started (its start frame moves the tween too)
  // Runs the engine only up to the frame asked for and cannot go back, so the calls must ask for
  // rising frame numbers.
  auto scaleAt = [&](int frame) {
    while (frames < frame) {
      s.engine.Frame(kFrame);
      ++frames;
    }
    return t.localScale().x;
  };
  EXPECT_NEAR(scaleAt(24), 0.55f, 1e-3f) << "0.4 s: half size";
  EXPECT_NEAR(scaleAt(48), 1.0f, 1e-3f) << "0.8 s: back";
  const float between = scaleAt(60);
  EXPECT_GT(between, 0.6f);
  EXPECT_LT(between, 0.95f);
  EXPECT_NEAR(scaleAt(600), 0.55f, 1e-3f) << "still pulsing after ten seconds";
  EXPECT_NEAR(scaleAt(624), 1.0f, 1e-3f);
  EXPECT_EQ(t.localScale().x, t.localScale().y);
  EXPECT_EQ(t.localScale().x, t.localScale().z);
}

// During the tutorial the hand shows only on a button that can be pressed: on the hire panel the
// hire's finger points while the player can pay for it, and none points at the cloud upgrade the
// player cannot afford yet.
TEST_F(UpgradeModelTest, TheTutorialFingerShowsOnlyWhileItsButtonCanBePressed) {
  auto& hand = row.finger->gameObject()->AddComponent<platform::Image>("hand", platform::Vector2{110, 110});
  row.finger->button = row.button;
  row.finger->image = &hand;
  // Off, on and off again, so both changes are seen and not just the first state. The rule works
  // through the image's enabled flag and leaves the finger's object active.
  for (bool pressable : {false, true, false}) {
    row.button->interactable = pressable;
    s.engine.Frame(kFrame);
    EXPECT_EQ(hand.enabled(), pressable) << (pressable ? "pressable: the hand points" : "not pressable: no hand");
    EXPECT_TRUE(row.FingerShown()) << "the finger itself stays, for when the button can be pressed";
  }
}

}  // namespace
