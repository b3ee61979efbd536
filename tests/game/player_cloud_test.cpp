// The cloud: its load, its look and the rain spending.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player_fixture.h"
#include "garden/garden_bed_component.h"

using player_testing::CloudScene;

namespace {

// The tests start a small farm scene, drive the cloud directly through AddWaterAmount() and the
// rain calls, and read back its load, material values, camera offset and particles. CloudTest
// starts the scene in SetUp(), so the cloud's own materials exist before Saturation() and
// FaceOffset() dereference them. RainTest builds on that with beds and a full cloud, and its tests
// run frames because water is spent over time. The capacity is 10 units except in
// CloudCapacityTest, which builds its own scene with none.
struct CloudTest : ::testing::Test {
  CloudScene scene;
  PlayerComponent* cloud = nullptr;
  void SetUp() override {
    scene.Start();
    cloud = scene.cloud;
  }
  float Saturation() const { return cloud->cloudMaterial->GetFloat("_Saturation"); }
  float FaceOffset() const { return cloud->cloudFaceMaterial->GetTextureOffset("_BaseMap").y; }
};

TEST_F(CloudTest, InitTakesOwnMaterialsAndTheCameraOffsets) {
  auto* body = cloud->cloud->GetComponent<platform::MeshRenderer>();
  auto* face = cloud->cloudFace->GetComponent<platform::MeshRenderer>();
  // This check is fatal because Saturation() below dereferences the same pointer.
  ASSERT_NE(cloud->cloudMaterial, nullptr);
  EXPECT_TRUE(body->hasOwnMaterial());
  EXPECT_EQ(cloud->cloudMaterial, body->sharedMaterial.get());
  EXPECT_TRUE(face->hasOwnMaterial());
  EXPECT_EQ(cloud->cloudFaceMaterial, face->sharedMaterial.get());
  EXPECT_FLOAT_EQ(Saturation(), 0.7f);
  EXPECT_FLOAT_EQ(FaceOffset(), 0.2f);
  EXPECT_EQ(cloud->defaultCameraView, CloudScene::kCameraOffset);
  // The target is the view at full load: (0, 10, -8) times 1.2 is (0, 12, -9.6).
  EXPECT_EQ(cloud->targetCameraView, CloudScene::kCameraOffset * 1.2f);
}

TEST_F(CloudTest, AddWaterAmountSetsTheLoadAsAClampedFractionOfCapacity) {
  struct Case {
    // The call sets the load instead of adding to it: 0.5 gives 5 of 10 units, and the later rows
    // go from 10 to 0 and back to 10 whatever was there before. Fractions outside 0 to 1 are held
    // at the ends, so 1.7 gives 10 and -1 gives 0.
    float fraction, load;
  } cases[] = {{0.5f, 5}, {1.7f, 10}, {-1, 0}, {1, 10}, {0, 0}};
  for (const Case& c : cases) {
    cloud->AddWaterAmount(c.fraction);
    EXPECT_EQ(cloud->WaterAmount(), c.load) << "fraction " << c.fraction;
  }
}

TEST_F(CloudTest, LessThanOneUnitShortOfCapacityCountsAsFull) {
  int gains = 0;
  cloud->onWaterGain.Subscribe([&] { ++gains; });
  // Only the increase is compared, so bursts played while the scene started do not matter.
  const auto bursts = scene.fullPs->playCount();
  cloud->AddWaterAmount(0.95f);  // 9.5 of 10
  EXPECT_EQ(gains, 1);
  EXPECT_EQ(scene.fullPs->playCount(), bursts + 1);
  EXPECT_TRUE(scene.glow[0]->emissionEnabled());
  EXPECT_TRUE(scene.glow[1]->emissionEnabled());
  cloud->AddWaterAmount(1);  // every refresh that finds the cloud full raises the event again
  EXPECT_EQ(gains, 2);
  // The limit itself is not full: 9.5 is above 10 - 1, but 9 is only equal to it. Dropping below
  // the limit must also switch both glows off again.
  cloud->AddWaterAmount(0.9f);  // 9 of 10: exactly one unit short
  EXPECT_EQ(gains, 2);
  EXPECT_FALSE(scene.glow[0]->emissionEnabled());
  EXPECT_FALSE(scene.glow[1]->emissionEnabled());
}

TEST_F(CloudTest, TheFaceChangesInQuarterSteps) {
  struct Case {
    // A step includes its upper edge: 0.25 still shows the first face at 0.2, while 0.26 already
    // shows the next at 0.4. An empty cloud shares the first face.
    float fraction, offset;
  } cases[] = {{0, 0.2f}, {0.25f, 0.2f}, {0.26f, 0.4f}, {0.5f, 0.4f}, {0.75f, 0.6f}, {1, 0.8f}};
  for (const Case& c : cases) {
    cloud->AddWaterAmount(c.fraction);
    EXPECT_NEAR(FaceOffset(), c.offset, 1e-6f) << "load fraction " << c.fraction;
  }
}

TEST_F(CloudTest, TheCameraPullsBackEasedInAndOutAndTheColourSaturates) {
  const platform::Vector3 d = CloudScene::kCameraOffset;
  struct Case {
    float fraction;
    platform::Vector3 offset;
    // At half load the offset grows by half of the extra 0.2, giving 1.1, and the saturation by
    // half of the 0.3 between 0.7 and 1, giving 0.85. An eased curve and a straight line agree at
    // these three points, so the curve's shape is pinned by the SmoothProgress test instead.
    float saturation;
  } cases[] = {{0, d, 0.7f}, {0.5f, d * 1.1f, 0.85f}, {1, d * 1.2f, 1.0f}};
  for (const Case& c : cases) {
    cloud->AddWaterAmount(c.fraction);
    SCOPED_TRACE(testing::Message() << "load fraction " << c.fraction);
    EXPECT_NEAR(scene.camera->followOffset.y, c.offset.y, 1e-4f);
    EXPECT_NEAR(scene.camera->followOffset.z, c.offset.z, 1e-4f);
    EXPECT_NEAR(Saturation(), c.saturation, 1e-6f);
  }
}

TEST_F(CloudTest, SmoothProgressEasesFromZeroToOneAndClamps) {
  struct Case {
    // The quarter point tells the curve from a straight line: 0.5 - 0.5 * cos(45 degrees) is about
    // 0.146, not 0.25. Progress outside 0 to 1 gives the end values.
    float progress, value;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.5f}, {0.25f, 0.5f - 0.5f * std::sqrt(0.5f)}, {1, 1}, {2, 1}};
  for (const Case& c : cases) EXPECT_NEAR(PlayerComponent::SmoothProgress(c.progress), c.value, 1e-6f) << c.progress;
}

TEST_F(CloudTest, TheVisibleCloudGrowsWithTheLoad) {
  cloud->AddWaterAmount(0.5f);
  scene.Seconds(0.5f);  // longer than the scale tween
  // The fixture sets maximumAddScale to 0.6, so half a load ends at a scale of 1.3.
  EXPECT_NEAR(cloud->cloudView->transform().localScale().x, 1 + 0.6f * 0.5f, 1e-5f);
  EXPECT_NEAR(cloud->cloudView->transform().localScale().y, 1 + 0.6f * 0.5f, 1e-5f);
}

TEST_F(CloudTest, TheWaterGettingEffectFollowsTheFlag) {
  cloud->WatterGettingEffectActivate(true);
  EXPECT_TRUE(scene.gettingEffect->activeSelf());
  // A repeated call must leave the effect on, which a toggle would not.
  cloud->WatterGettingEffectActivate(true);
  EXPECT_TRUE(scene.gettingEffect->activeSelf());
  cloud->WatterGettingEffectActivate(false);
  EXPECT_FALSE(scene.gettingEffect->activeSelf());
}

TEST(CloudCapacityTest, ACloudWithoutRoomHasLoadFractionZero) {
  // With no capacity, load divided by capacity would be 0 / 0. The fraction has to be 0 instead,
  // because a NaN would spread into the saturation and the camera offset.
  CloudScene scene{{.capacity = 0}};
  scene.Start();
  EXPECT_EQ(scene.cloud->LoadFraction(), 0.0f);
  scene.cloud->AddWaterAmount(0.5f);
  EXPECT_EQ(scene.cloud->WaterAmount(), 0.0f);
  EXPECT_NEAR(scene.cloud->cloudMaterial->GetFloat("_Saturation"), 0.7f, 1e-6f) << "no NaN in the look";
  EXPECT_EQ(scene.camera->followOffset, CloudScene::kCameraOffset);
}

// Rain over beds whose records say 4 units over 2 seconds: 2 units a second per bed.
struct RainTest : CloudTest {
  GardenBedComponent* current = nullptr;
  GardenBedComponent* other = nullptr;
  void SetUp() override {
    // The base set-up comes first: it starts the scene and sets the cloud pointer used below.
    CloudTest::SetUp();
    current = MakeBed(4, 2);
    other = MakeBed(100, 1);  // another record; its rate does not count
    cloud->AddWaterAmount(1);
  }
  GardenBedComponent* MakeBed(float waterToGrow, float timeToWater) {
    auto* go = scene.s.engine.scene.CreateObject("Bed", scene.s.root);
    auto& bed = go->AddComponent<GardenBedComponent>();
    bed.GardenBedData->IsBought = true;
    bed.GardenBedData->WaterToGrow = waterToGrow;
    bed.GardenBedData->TimeToWater = timeToWater;
    return &bed;
  }
  void Rain(GardenBedComponent* bed, int beds) {
    // A null bed goes in with a null record, which is how the test without a current bed gets its
    // state.
    cloud->SetCurrentGardenBed(bed, bed ? bed->GardenBedData.get() : nullptr);
    cloud->SetGardenBedsCount(beds);
    cloud->EnableRain();
  }
};

TEST_F(RainTest, RainingOverTwoBedsSpendsTwiceAsFastAsOverOne) {
  struct Case {
    int beds;
    float left;
  } cases[] = {{1, 8}, {2, 6}, {3, 4}};
  for (const Case& c : cases) {
    // Each case starts from 10 units again, so the results do not build on each other: three beds
    // at 2 units a second leave 10 - 6 = 4.
    cloud->AddWaterAmount(1);
    Rain(current, c.beds);
    scene.Seconds(1);
    EXPECT_NEAR(cloud->WaterAmount(), c.left, 1e-3f) << c.beds << " beds";
    EXPECT_TRUE(cloud->raining);
    cloud->DisableRain();
  }
}

TEST_F(RainTest, RainTurnsTheEffectOnAndOff) {
  Rain(current, 1);
  EXPECT_TRUE(scene.rain->isPlaying());
  EXPECT_TRUE(scene.rain->emissionEnabled());
  cloud->DisableRain();
  EXPECT_FALSE(cloud->raining);
  EXPECT_FALSE(scene.rain->emissionEnabled());
  scene.Seconds(0.5f);
  EXPECT_EQ(cloud->WaterAmount(), 10) << "no spending while dry";
}

TEST_F(RainTest, TheRainStopsTheFrameTheCurrentBedIsWateredEvenIfAnotherIsDry) {
  Rain(current, 2);
  scene.Frames(3);
  // The record changes between two frames, so the next frame has to spend its share first and only
  // then stop the rain.
  current->GardenBedData->Watered = true;
  const float before = cloud->WaterAmount();
  scene.Frames(1);
  EXPECT_FALSE(cloud->raining);
  EXPECT_FALSE(scene.rain->emissionEnabled());
  EXPECT_LT(cloud->WaterAmount(), before) << "that frame's water is still spent";
  const float after = cloud->WaterAmount();
  scene.Frames(5);
  EXPECT_EQ(cloud->WaterAmount(), after);
}

TEST_F(RainTest, RunningDryClampsTheLoadToExactlyZeroAndStopsTheRain) {
  cloud->AddWaterAmount(0.1f);  // 1 unit: half a second of rain
  Rain(current, 1);
  // The rain runs 0.2 s longer than the water lasts, so a load that was not clamped would end
  // below zero.
  scene.Seconds(0.7f);
  EXPECT_EQ(cloud->WaterAmount(), 0.0f);
  EXPECT_FALSE(cloud->raining);
  EXPECT_NEAR(FaceOffset(), 0.2f, 1e-6f);
}

TEST_F(RainTest, ABedThatTakesNoRainingTimeSpendsNothingAndNeverPoisonsTheLoad) {
  // 4 units over 0 seconds would be an infinite rate and empty the cloud in one frame.
  current->GardenBedData->TimeToWater = 0;
  Rain(current, 1);
  scene.Frames(10);
  EXPECT_EQ(cloud->WaterAmount(), 10.0f);
  current->GardenBedData->WaterToGrow = 0;  // 0 / 0
  scene.Frames(10);
  // Checked apart from the value so that a failure names its cause.
  EXPECT_FALSE(std::isnan(cloud->WaterAmount()));
  EXPECT_EQ(cloud->WaterAmount(), 10.0f);
}

TEST_F(RainTest, RainWithoutACurrentBedSpendsNothing) {
  Rain(nullptr, 1);
  scene.Frames(10);
  EXPECT_EQ(cloud->WaterAmount(), 10.0f);
  // With no bed to become watered and no water being spent, nothing ends the rain.
  EXPECT_TRUE(cloud->raining);
}

}  // namespace
