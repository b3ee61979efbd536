// Tests of the camera rig: frame-rate independent easing, priorities, switching cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"

using namespace platform;

namespace {

// Each case covers one second in total, so the expected remainder depends on damping alone:
// exp(-4), about 0.018, for the first three cases.
TEST(CameraRigTest, EaseFactorIsFrameRateIndependent) {
  struct Case {
    float damping, dt;
    int steps;
  } cases[] = {{4, 1.0f / 60, 60}, {4, 1.0f / 30, 30}, {4, 0.5f, 2}, {10, 1.0f / 120, 120}};
  for (auto& c : cases) {
    float remaining = 1;
    // A step leaves 1 - factor of the gap, so the steps multiply. With damping 4 and dt 0.5 each
    // step leaves exp(-2), about 0.135, and two leave 0.018.
    for (int i = 0; i < c.steps; ++i) remaining *= 1 - CameraRig::EaseFactor(c.damping, c.dt);
    EXPECT_NEAR(remaining, std::exp(-c.damping * c.dt * c.steps), 1e-4f) << c.dt;
  }
  // The plain exponential formula would give 0 here and freeze the camera, so zero damping needs
  // its own case.
  EXPECT_EQ(CameraRig::EaseFactor(0, 0.016f), 1.0f) << "no damping snaps";
  EXPECT_EQ(CameraRig::EaseFactor(4, 0), 0.0f);
}

struct RigTest : ::testing::Test {
  Engine engine;
  GameObject* camGo = engine.scene.CreateObject("Main Camera");
  Camera& cam = camGo->AddComponent<Camera>();
  GameObject* rigGo = engine.scene.CreateObject("Rig");
  CameraRig& rig = rigGo->AddComponent<CameraRig>();
  GameObject* cloud = engine.scene.CreateObject("Cloud");
  GameObject* vcamGo = engine.scene.CreateObject("CloudCamera");
  FollowCamera& vcam = vcamGo->AddComponent<FollowCamera>();
  void SetUp() override {
    vcam.follow = &cloud->transform();
    vcam.lookAt = &cloud->transform();
    vcam.followOffset = {0, 10, -8};
  }
  void Frame(float dt = 1.0f / 60) { engine.Frame(dt); }
  Vector3 camPos() const { return camGo->transform().position(); }
};

TEST_F(RigTest, FirstFrameSnapsThenEasesTowardsTheMovedTarget) {
  Frame();
  // Exact equality shows the snap: eased at damping 4, a frame of 1/60 s would cover only about 6%
  // of the way.
  EXPECT_EQ(camPos(), (Vector3{0, 10, -8}));
  Vector3 f = camGo->transform().forward();
  EXPECT_NEAR(Vector3::Dot(f, Vector3{0, -10, 8}.Normalized()), 1.0f, 1e-4f) << "looks at the cloud";

  cloud->transform().SetPosition({6, 0, 0});
  Frame(0.25f);
  // The 4 must match the damping this test leaves at its default. k is 1 - exp(-1), about 0.632,
  // so x reaches about 3.79 of 6.
  float k = CameraRig::EaseFactor(4, 0.25f);
  EXPECT_NEAR(camPos().x, 6 * k, 1e-4f);
  EXPECT_NEAR(camPos().y, 10, 1e-4f);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_NEAR(camPos().x, 6, 1e-3f);
}

TEST_F(RigTest, HighestPriorityEnabledCameraDrivesAndSwitchingEases) {
  GameObject* pointer = engine.scene.CreateObject("Target");
  pointer->transform().SetPosition({20, 0, 0});
  GameObject* tgo = engine.scene.CreateObject("TutorialCamera");
  auto& tut = tgo->AddComponent<FollowCamera>();
  tut.follow = tut.lookAt = &pointer->transform();
  tut.followOffset = {0, 10, -8};
  tut.priority = 5;
  Frame();
  EXPECT_EQ(rig.current(), &vcam);
  // Raising the priority of a camera that is already enabled must be enough; 5 lost to the other
  // camera's default.
  tut.priority = 20;
  Frame(0.1f);
  EXPECT_EQ(rig.current(), &tut);
  float k = CameraRig::EaseFactor(tut.damping, 0.1f);
  EXPECT_NEAR(camPos().x, 20 * k, 1e-4f) << "switching eases instead of cutting";
  // Its priority stays 20, so only the enabled check can take it out of the choice.
  tut.SetEnabled(false);
  Frame();
  EXPECT_EQ(rig.current(), &vcam) << "a disabled camera hands back";
}

}  // namespace
