// The hold-to-open rings: the flask upgrade zone buys one cloud level per full ring, the workers
// zone opens the worker upgrades panel.
#include <gtest/gtest.h>

#include <memory>

#include "game/economy_fixture.h"

using economy_testing::EconomyOptions;
using economy_testing::EconomyScene;

namespace {

// Moves the cloud in and out of the two zones and watches their rings fill and drain over
// simulated time. A ring takes one second either way, and a full one triggers its action once: a
// cloud purchase in the flask zone, the panel in the workers zone. Placing the cloud already
// advances the simulation, which is why the frame counts add one. Start must come first in each
// test, since the helpers read through the scene.
struct PanelsTest : ::testing::Test {
  std::unique_ptr<EconomyScene> scene;
  void Start(EconomyOptions o = {}) {
    scene.reset();  // one engine at a time
    scene = std::make_unique<EconomyScene>(std::move(o));
    scene->Start();
    scene->Frames(1);
  }
  float FlaskRing() const { return scene->flaskRing->fillAmount(); }
  float WorkersRing() const { return scene->workersRing->fillAmount(); }
  int CloudLevel() const { return scene->water->cloudSpaceUpgrade.upgradeData->level; }
  void EnterFlaskZone() { scene->CloudAt(EconomyScene::kFlaskZone); }
  void Leave() { scene->CloudAt(EconomyScene::kNowhere); }
};

TEST_F(PanelsTest, AFullFlaskRingBuysOneCloudLevelAndStayingBuysNoMore) {
  Start();
  EnterFlaskZone();
  EXPECT_GT(FlaskRing(), 0.0f);
  // The added one is the frame that ran while the cloud was put into the zone; a full second at 60
  // frames gives about 61 in all.
  const int frames = 1 + scene->FramesUntil([&] { return CloudLevel() == 2; }, 200);
  EXPECT_NEAR(frames, 61, 2) << "one second from empty";
  EXPECT_EQ(FlaskRing(), 1.0f);
  EXPECT_EQ(scene->Player().Money, 900);
  EXPECT_EQ(scene->Analytics().DesignIds(), std::vector<std::string>{"upgrade_cloud_capacity_lvl2"});

  scene->Seconds(3);
  EXPECT_EQ(CloudLevel(), 2) << "a full ring stays full and buys nothing more";
  EXPECT_EQ(FlaskRing(), 1.0f);

  Leave();
  const int drain = 1 + scene->FramesUntil([&] { return FlaskRing() == 0.0f; }, 200);
  EXPECT_NEAR(drain, 60, 2) << "one second to empty";
  EnterFlaskZone();
  scene->Seconds(1.1f);
  EXPECT_EQ(CloudLevel(), 3) << "a new entry buys the next level";
  // The second purchase costs the raised price: 100 x 1.2 = 120, and 900 - 120 = 780.
  EXPECT_EQ(scene->Player().Money, 780);
}

// The balance is checked on entry, one short of the price of 100 here, so money that arrives while
// the cloud stays inside does not start the ring.
TEST_F(PanelsTest, EnteringWithoutEnoughMoneyNeitherFillsNorBuysEvenIfMoneyArrivesInside) {
  Start({.money = 99});
  EnterFlaskZone();
  scene->Seconds(0.5f);
  EXPECT_EQ(FlaskRing(), 0.0f);
  scene->Player().Money = 5000;
  scene->Seconds(2);
  EXPECT_EQ(FlaskRing(), 0.0f);
  EXPECT_EQ(CloudLevel(), 1);
}

TEST_F(PanelsTest, AnEmptyingRingGoesOnEmptyingWhenTheCloudComesBackUnableToPay) {
  Start({.money = 100});
  EnterFlaskZone();
  scene->Seconds(0.5f);
  Leave();
  // Below the price of 100, so the second entry is refused while the ring is still about half
  // full.
  scene->Player().Money = 50;
  const float before = FlaskRing();
  EnterFlaskZone();
  scene->Seconds(0.2f);
  // In 0.2 s a draining ring loses about 0.2; had the entry stopped the drain or restarted the
  // fill, this would fail.
  EXPECT_LT(FlaskRing(), before - 0.15f);
  scene->Seconds(1);
  EXPECT_EQ(FlaskRing(), 0.0f);
  EXPECT_EQ(CloudLevel(), 1);
}

TEST_F(PanelsTest, LeavingHalfwayAndComingBackFillsOnFromWhereTheRingWas) {
  Start();
  EnterFlaskZone();
  scene->Seconds(0.5f);
  Leave();
  const float afterLeaving = FlaskRing();
  EXPECT_NEAR(afterLeaving, 0.5f, 0.05f);
  EnterFlaskZone();
  EXPECT_LT(FlaskRing(), afterLeaving + 0.03f) << "slightly emptier, then filling";
  const int frames = 1 + scene->FramesUntil([&] { return CloudLevel() == 2; }, 200);
  // About 30 frames remain from half full; the extra ones make up for what drained while the cloud
  // was away.
  EXPECT_NEAR(frames, 32, 3) << "the other half of a second";
}

// Paying needs the money twice, on entry and at the moment the ring fills. Here the first check
// passes with the full balance and the second finds 10, so the ring ends full with no purchase.
TEST_F(PanelsTest, TheBalanceIsTestedAgainWhenTheRingIsFull) {
  Start();
  EnterFlaskZone();
  scene->Seconds(0.5f);
  scene->Player().Money = 10;
  scene->Seconds(1);
  EXPECT_EQ(FlaskRing(), 1.0f);
  EXPECT_EQ(CloudLevel(), 1) << "the balance dropped before the ring was full";
  EXPECT_EQ(scene->Player().Money, 10);
}

TEST_F(PanelsTest, TheZoneBuysTheLastLevelThenNothingMoreOnLaterEntries) {
  // Level 9 of 10 leaves exactly one purchase, at 100.
  Start({.money = 10000, .cloud = {100, 9, 10, 1.2f}});
  EnterFlaskZone();
  // 1.1 s covers a full fill, and the same wait after leaving covers a full drain, so each entry
  // starts from an empty ring.
  scene->Seconds(1.1f);
  Leave();
  scene->Seconds(1.1f);
  EXPECT_EQ(CloudLevel(), 10);
  const float capacity = scene->Cloud()->WaterCapacityAmount;
  for (int entry = 1; entry <= 3; ++entry) {
    EnterFlaskZone();
    scene->Seconds(1.1f);
    EXPECT_FLOAT_EQ(scene->flaskRing->fillAmount(), 0) << "the ring does not fill for a maxed cloud";
    Leave();
    scene->Seconds(1.1f);
  }
  EXPECT_FLOAT_EQ(scene->Cloud()->WaterCapacityAmount, capacity);
  EXPECT_EQ(CloudLevel(), 10);
  EXPECT_EQ(scene->Player().Money, 10000 - 100) << "only the last level was paid";
}

TEST_F(PanelsTest, TheWorkersRingOpensThePanelWhateverTheBalanceAndTakesTheJoystick) {
  Start({.money = 0});
  scene->CloudAt(EconomyScene::kWorkersZone);
  scene->Seconds(0.5f);
  EXPECT_FALSE(scene->panel->activeSelf());
  EXPECT_FALSE(InputSystem::disabled);
  // Together with the first half second this makes 1.05 s, just past the one second the ring
  // needs.
  scene->Seconds(0.55f);
  EXPECT_TRUE(scene->panel->activeSelf());
  EXPECT_TRUE(InputSystem::disabled);
  EXPECT_FALSE(scene->base.joystickView->activeSelf());
  EXPECT_EQ(WorkersRing(), 1.0f);

  // Input stays off until the panel is closed.
  scene->base.joystick->SetScriptedAxes(1, 0);
  const platform::Vector3 at = scene->Cloud()->transform().position();
  scene->Seconds(0.5f);
  EXPECT_EQ(scene->Cloud()->transform().position(), at);
  // Closing the panel also hands input back, so the static InputSystem::disabled is not left set
  // for the next test.
  scene->Game().inputSystem->DisableWorkersUpgradePanel();
  EXPECT_FALSE(scene->panel->activeSelf());
  scene->Seconds(0.2f);
  EXPECT_NE(scene->Cloud()->transform().position(), at);
}

TEST_F(PanelsTest, LeavingTheWorkersZoneEarlyDrainsTheRingAndOpensNothing) {
  Start();
  scene->CloudAt(EconomyScene::kWorkersZone);
  scene->Seconds(0.6f);
  scene->CloudAt(EconomyScene::kNowhere);
  // The ring reached about 0.6, so one second is more than enough to empty it.
  scene->Seconds(1);
  EXPECT_EQ(WorkersRing(), 0.0f);
  EXPECT_FALSE(scene->panel->activeSelf());
  EXPECT_FALSE(InputSystem::disabled);
}

}  // namespace
