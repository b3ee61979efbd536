// The water flask: filling the cloud, the refill tick and the water column; the game UI system.
#include <gtest/gtest.h>

#include "framework/signals/signals.h"
#include "game/player_fixture.h"

using player_testing::CloudScene;
using player_testing::SceneOptions;

namespace {

// Runs the cloud and the flask together in a whole CloudScene and reads the results off their
// public state. Start() builds and starts a scene, then refreshes the cloud and flask pointers,
// which belong to that scene and dangle once it is replaced. A test then moves the cloud in or out
// of the zone and steps time. Filling begins on contact, which takes a frame, so the timed tests
// run one frame after EnterFlask() before they measure. While the cloud drinks, the flask level is
// drawn draining; otherwise the refill tick raises it.
struct FlaskTest : ::testing::Test {
  void Start(SceneOptions o = {}) {
    // Assigning make_unique alone would build the new scene before the old one is destroyed, so a
    // test that calls Start() in a loop would briefly hold two engines.
    scene.reset();  // one engine at a time
    scene = std::make_unique<CloudScene>(o);
    scene->Start();
    cloud = scene->cloud;
    flask = scene->flaskSystem;
  }
  float ColumnScale() const { return scene->water->transform().localScale().y; }
  bool Effect() const { return scene->gettingEffect->activeSelf(); }
  std::unique_ptr<CloudScene> scene;
  PlayerComponent* cloud = nullptr;
  WaterFlaskSystem* flask = nullptr;
};

TEST_F(FlaskTest, InitPublishesTheFlaskAndStartsTheRefillTick) {
  Start();
  EXPECT_EQ(scene->Game().WaterFlaskSystem, flask);
  EXPECT_EQ(scene->Game().WaterFlaskComponent, scene->flask);
  EXPECT_TRUE(scene->Game().WaterFlaskRefilling);
  EXPECT_EQ(flask->currentCapacity, 0.0f) << "the flask starts empty";
  // 0.2 every 0.1 s: an empty flask of 5 is full after 2.5 s and stays capped.
  scene->Seconds(1.05f);
  EXPECT_NEAR(flask->currentCapacity, 2.0f, 1e-4f);
  scene->Seconds(1.5f);
  EXPECT_NEAR(flask->currentCapacity, 5.0f, 1e-4f);
  scene->Seconds(0.5f);
  EXPECT_EQ(flask->currentCapacity, 5.0f) << "capped exactly";
  EXPECT_NEAR(ColumnScale(), 1.0f, 1e-3f);
}

TEST_F(FlaskTest, RefillIsCappedAtTheFlaskCapacityExactly) {
  Start();
  flask->amountInOneRefill = 0.35f;
  // Fourteen refills give 4.9 and the fifteenth would give 5.25, so the exact comparison below
  // holds only if the level is clamped to the capacity.
  for (int i = 0; i < 20; ++i) flask->Refill();
  EXPECT_EQ(flask->currentCapacity, flask->maximumCapacity);
}

TEST_F(FlaskTest, AFreshCloudOfAnyCapacityFillsInThreeSeconds) {
  for (float capacity : {1.0f, 5.0f, 12.5f, 40.0f}) {
    Start({.capacity = capacity});
    scene->EnterFlask();
    scene->Frames(1);  // the contact starts the filling
    scene->Seconds(2.9f);
    SCOPED_TRACE(testing::Message() << "capacity " << capacity);
    // Filling takes a fixed time rather than a fixed rate: after 2.9 of 3 seconds each capacity
    // stands at about 0.967 of its load.
    EXPECT_NEAR(cloud->LoadFraction(), 2.9f / 3, 0.01f);
    EXPECT_TRUE(Effect());
    scene->Seconds(0.1f);
    scene->Frames(1);
    EXPECT_EQ(cloud->WaterAmount(), capacity);
    scene->Frames(1);
    EXPECT_FALSE(Effect()) << "a full cloud takes no more water";
  }
}

TEST_F(FlaskTest, AHalfFullCloudFillsInOneAndAHalfSeconds) {
  Start({.capacity = 10});
  // The argument is a fraction of the capacity, so 0.5 puts 5 of 10 into the cloud and leaves half
  // of the three seconds to go.
  cloud->AddWaterAmount(0.5f);
  scene->EnterFlask();
  scene->Frames(1);
  scene->Seconds(1.4f);
  EXPECT_LT(cloud->WaterAmount(), 10.0f);
  scene->Seconds(0.1f);
  scene->Frames(1);
  EXPECT_EQ(cloud->WaterAmount(), 10.0f);
}

TEST_F(FlaskTest, StayingTenSecondsFillsOnceThenTheColumnClimbsBackByTheTick) {
  Start({.capacity = 10});
  scene->Seconds(3);  // the flask is full before the cloud comes
  scene->EnterFlask();
  scene->Frames(1);
  scene->Seconds(1.5f);
  // The drawn level falls from 5 to 0 over the three seconds of a full fill, so halfway through it
  // reads 5 * (1 - 1.5 / 3) = 2.5.
  EXPECT_NEAR(flask->currentCapacity, 2.5f, 0.1f) << "drawn draining from full while the cloud drinks";
  scene->Seconds(1.6f);
  EXPECT_EQ(cloud->WaterAmount(), 10.0f);
  EXPECT_FALSE(Effect());
  const float low = flask->currentCapacity;
  EXPECT_LT(low, 0.5f);
  // At 0.2 per 0.1 s the climb from empty takes 2.5 s, so this wait also covers the end of the
  // draining with time to spare.
  scene->Seconds(5.5f);
  EXPECT_EQ(flask->currentCapacity, 5.0f);
  EXPECT_NEAR(ColumnScale(), 1.0f, 1e-5f);
  EXPECT_EQ(cloud->WaterAmount(), 10.0f);
  EXPECT_FALSE(Effect());
}

TEST_F(FlaskTest, LeavingStopsTheFillingAndComingBackRestartsTheColumnFromFull) {
  Start({.capacity = 10});
  scene->Seconds(3);
  scene->EnterFlask();
  scene->Frames(1);
  scene->Seconds(1);
  const float load = cloud->WaterAmount();
  EXPECT_NEAR(load, 10.0f / 3, 0.1f);
  scene->LeaveFlask();
  scene->Frames(1);
  EXPECT_FALSE(flask->gettingContent);
  EXPECT_FALSE(Effect());
  scene->Seconds(0.5f);
  EXPECT_EQ(cloud->WaterAmount(), load) << "no water outside the zone";
  scene->EnterFlask();
  scene->Frames(2);
  EXPECT_GT(flask->currentCapacity, 4.9f) << "a new visit draws the column from full";
  // Of the two frames the first makes the contact and the second pours: 10 units over 3 s at 60
  // frames a second is 10 / 180 per frame.
  EXPECT_NEAR(cloud->WaterAmount(), load + 10.0f / 180, 0.02f) << "the load continues where it was";
}

TEST_F(FlaskTest, AFullCloudEnteringShowsNoEffectAndLeavesTheColumnAlone) {
  Start({.capacity = 10});
  scene->Seconds(1);
  cloud->AddWaterAmount(1);
  scene->EnterFlask();
  scene->Frames(1);
  ASSERT_TRUE(flask->gettingContent);
  const float level = flask->currentCapacity;
  scene->Frames(5);  // less than one refill tick
  EXPECT_FALSE(Effect());
  // One second of ticks leaves the level near 2, while a column drawn from full would read almost
  // 5, so this bound tells the two apart.
  EXPECT_LT(flask->currentCapacity, 2.5f);
  EXPECT_GE(flask->currentCapacity, level) << "never drawn draining";
}

TEST_F(FlaskTest, OtherBodiesAndASecondEnterAreIgnored) {
  Start({.capacity = 10});
  auto* crate = scene->s.engine.scene.CreateObject("Crate", scene->s.root);
  auto& crateBody = crate->AddComponent<platform::CharacterMover>();
  crate->transform().SetPosition(CloudScene::kFlaskPosition);
  scene->Frames(2);
  EXPECT_FALSE(flask->gettingContent) << "only the cloud fills";
  scene->EnterFlask();
  scene->Frames(1);
  // A second enter that started another routine would replace this handle, so comparing handles
  // shows that the first filling is still the one running.
  const platform::RoutineHandle first = flask->gettingContent;
  ASSERT_TRUE(first);
  flask->TriggerEnter(&cloud->transform());
  EXPECT_EQ(flask->gettingContent, first);
  crate->transform().SetPosition(CloudScene::kAway + platform::Vector3{0, 50, 0});
  scene->Frames(1);
  EXPECT_EQ(flask->gettingContent, first) << "another body leaving changes nothing";
  (void)crateBody;
}

TEST_F(FlaskTest, AnExitWithoutFillingLeavesTheEffectAlone) {
  Start();
  // The effect is switched on by hand because no filling is running; an exit that cleared it
  // regardless would show up here.
  cloud->WatterGettingEffectActivate(true);
  flask->TriggerExit(&cloud->transform());
  EXPECT_TRUE(Effect());
}

TEST_F(FlaskTest, ACloudWithoutRoomNeverDividesByZeroAtTheFlask) {
  Start({.capacity = 0});
  scene->EnterFlask();
  scene->Seconds(1);
  // A load computed as 0 / 0 would be NaN, which compares unequal to 0, so this check would catch
  // it.
  EXPECT_EQ(cloud->WaterAmount(), 0.0f);
  EXPECT_FALSE(Effect());
}

TEST_F(FlaskTest, AFlaskWithoutRoomShowsAnEmptyColumn) {
  Start();
  flask->maximumCapacity = 0;
  scene->Seconds(0.5f);
  EXPECT_EQ(flask->currentCapacity, 0.0f);
  scene->Game().WaterFlaskRefilling = false;  // the tick ends at its next run
  scene->Seconds(0.2f);
  // The tick has ended by now, so the height is requested directly; a capacity of 0 must give a
  // scale of exactly 0, not a NaN.
  flask->SetWaterHeight();
  scene->Seconds(0.4f);
  EXPECT_EQ(ColumnScale(), 0.0f);
}

TEST_F(FlaskTest, TheRefillTickEndsWhenRefillingIsSwitchedOff) {
  Start();
  scene->Seconds(0.55f);
  scene->Game().WaterFlaskRefilling = false;
  scene->Seconds(0.2f);  // one more tick may still run before it looks at the flag
  const float level = flask->currentCapacity;
  scene->Seconds(1);
  EXPECT_EQ(flask->currentCapacity, level);
  // Five ticks in 0.55 s give 1.0 and a late one gives 1.2, so 1.4 leaves room for one tick more.
  EXPECT_LE(level, 1.4f);
}

TEST_F(FlaskTest, TheGameUiShowsTheSavedBalanceAtInitAndSaves) {
  Start({.savedMoney = 1234});
  EXPECT_EQ(scene->Game().MoneyText, scene->moneyText);
  EXPECT_EQ(scene->moneyText->text(), "1234");
  EXPECT_EQ(scene->Player().Money, 1234);
  EXPECT_GE(scene->saves, 1) << "the spend of 0 at init writes the record";
  ASSERT_NE(cloud->cloudMaterial, nullptr) << "the cloud's look is prepared";
}

}  // namespace
