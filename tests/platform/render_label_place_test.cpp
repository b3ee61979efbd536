// Where world labels go: a group slid onto the screen (ScreenClamp), a price tag that rises over
// the cloud (HoverLift), and a follow camera held over the area it frames.
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/render/follow_camera.h"
#include "platform/render/hover_lift.h"
#include "platform/render/screen_clamp.h"
#include "platform/scene/game_object.h"

using namespace platform;

namespace {

// PixelShift takes a label's centre and half size in pixels with y growing upwards, and returns
// the move to make. With no margin the free area is x 0 to 1080 and y 0 to 1720. A label at y 1700
// with half height 30 reaches 1730, so it moves by -10. Whether a label is on the screen is judged
// by the screen's edge, not the band: at y 1900 it lies wholly inside the band yet is still
// brought down.
TEST(ScreenClampTest, ALabelPartlyOffTheScreenSlidesTheLeastWayIn) {
  Engine engine;
  ScreenClamp& clamp = engine.scene.CreateObject("Tag")->AddComponent<ScreenClamp>();
  clamp.margin = 0;
  clamp.topInset = 200;  // at 1080 pixels wide: the top 200 pixels are kept free
  const Vector2 screen{1080, 1920};
  struct Case {
    Vector2 centre, half, shift;
    const char* what;
  } cases[] = {
      {{540, 900}, {100, 30}, {0, 0}, "inside: stays"},
      {{50, 900}, {100, 30}, {50, 0}, "cut at the left: slides right"},
      {{1050, 900}, {100, 30}, {-70, 0}, "cut at the right: slides left"},
      {{540, 10}, {100, 30}, {0, 20}, "cut at the bottom: slides up"},
      {{540, 1700}, {100, 30}, {0, -10}, "under the counter's band: slides down below it"},
      {{540, 1900}, {100, 30}, {0, -210}, "at the very top: below the band"},
      {{20, 1900}, {100, 30}, {80, -210}, "a corner: both ways"},
      {{-150, 900}, {100, 30}, {0, 0}, "wholly off the screen: stays off"},
      {{540, 1990}, {100, 30}, {0, 0}, "wholly above the screen: stays off"},
      {{100, 900}, {700, 30}, {440, 0}, "wider than the screen: centred"},
  };
  for (const Case& c : cases) {
    const Vector2 s = clamp.PixelShift(c.centre, c.half, screen);
    EXPECT_NEAR(s.x, c.shift.x, 1e-3f) << c.what;
    EXPECT_NEAR(s.y, c.shift.y, 1e-3f) << c.what;
  }
  // Margins and the band scale with the screen's width (reference units of a 1080-wide canvas).
  clamp.margin = 16;
  // The scale is 540 / 1080 = 0.5, so the margin is 8 pixels. The left edge at 0 - 20 = -20 has to
  // reach 8, a shift of 28.
  const Vector2 half = clamp.PixelShift({0, 480}, {20, 10}, {540, 960});
  EXPECT_NEAR(half.x, 28, 1e-3f) << "8 pixels of margin at half the width";
  // The top edge is at 950 + 10 = 960 and may reach 960 - 100 = 860. The 8 pixel margin is not
  // added to the band.
  EXPECT_NEAR(clamp.PixelShift({270, 950}, {20, 10}, {540, 960}).y, 860 - 960, 1e-3f) << "100 pixels of band";
}

// A tag resting 0.9 above a bed at (4, 0, 2), with the cloud 7 units away to begin with. The
// members depend on their order: each object is created from the ones declared before it.
struct LiftTest : ::testing::Test {
  Engine engine;
  GameObject* bed = engine.scene.CreateObject("Bed");
  GameObject* tag = engine.scene.CreateObject("Tag", bed);
  GameObject* cloud = engine.scene.CreateObject("Cloud");
  HoverLift& lift = tag->AddComponent<HoverLift>();
  void SetUp() override {
    bed->transform().SetPosition({4, 0, 2});
    tag->transform().SetLocalPosition({0, 0.9f, 0});
    cloud->transform().SetPosition({-3, 2.6f, 2});
    lift.target = &cloud->transform();
    lift.radius = 1.0f;
    lift.clearance = 1.5f;
    lift.seconds = 0.1f;
  }
  // Drives the component directly at 60 steps a second without running engine frames, so 60 steps
  // are one second, ten times lift.seconds, and the easing has settled by then.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) lift.Step(1.0f / 60);
  }
};

TEST_F(LiftTest, ATagRisesOverTheCloudHoveringAboveItAndSinksWhenItLeaves) {
  Steps(30);
  EXPECT_FALSE(lift.lifted());
  EXPECT_NEAR(tag->transform().position().y, 0.9f, 1e-4f) << "at rest while the cloud is away";
  // In plan the cloud is about 0.58 from the bed, but 1.7 above the resting tag. The radius of 1
  // therefore has to be measured on the ground, without height.
  cloud->transform().SetPosition({4.5f, 2.6f, 2.3f});  // over the bed, within the radius
  Steps(60);
  EXPECT_TRUE(lift.lifted());
  EXPECT_NEAR(tag->transform().position().y, 2.6f + 1.5f, 1e-3f) << "above the cloud by the clearance";
  EXPECT_NEAR(tag->transform().position().x, 4.0f, 1e-5f) << "only its height changes";
  // The goal is read from the target as it is now, so a tag already lifted goes on from 4.1 to
  // 4.9.
  cloud->transform().SetPosition({4.0f, 3.4f, 2.0f});  // a bigger, higher cloud
  Steps(60);
  EXPECT_NEAR(tag->transform().position().y, 3.4f + 1.5f, 1e-3f);
  cloud->transform().SetPosition({6.5f, 2.6f, 2.0f});  // gone beyond the radius
  Steps(60);
  EXPECT_FALSE(lift.lifted());
  EXPECT_NEAR(tag->transform().position().y, 0.9f, 1e-3f) << "back at rest";
}

TEST_F(LiftTest, TheRiseEasesOverAFewFrames) {
  cloud->transform().SetPosition({4, 2.6f, 2});
  Steps(1);
  const float y = tag->transform().position().y;
  EXPECT_GT(y, 0.9f);
  EXPECT_LT(y, 4.1f) << "not in one frame";
}

// The limits are pairs of x and z; height passes through unchanged. A cloud at (-9, 3, -12) is
// followed as if it stood at (-2.5, 3, -9).
TEST(FollowClampTest, TheCameraFollowsTheTargetOnlyInsideItsArea) {
  Engine engine;
  GameObject* cloud = engine.scene.CreateObject("Cloud");
  GameObject* ahead = engine.scene.CreateObject("Ahead", cloud);
  ahead->transform().SetLocalPosition({0, -2, 5});
  FollowCamera& cam = engine.scene.CreateObject("Cam")->AddComponent<FollowCamera>();
  cam.follow = &cloud->transform();
  cam.lookAt = &ahead->transform();
  cam.followOffset = {0, 20, -10};
  struct Case {
    Vector3 cloud, followed;
  } cases[] = {
      {{1, 3, 2}, {1, 3, 2}}, {{9, 3, 2}, {2.5f, 3, 2}}, {{-9, 3, -12}, {-2.5f, 3, -9}}, {{0, 3, 30}, {0, 3, 5}}};
  for (bool clamp : {false, true}) {
    cam.clampFollow = clamp;
    // The limits are set in both passes, so the first one also shows that they have no effect
    // while clampFollow is off.
    cam.followMin = {-2.5f, -9};
    cam.followMax = {2.5f, 5};
    for (const Case& c : cases) {
      cloud->transform().SetPosition(c.cloud);
      const Vector3 at = clamp ? c.followed : c.cloud;
      EXPECT_EQ(cam.DesiredPosition(), at + cam.followOffset) << clamp;
      // The look point gets the same correction as the followed point and is not clamped by
      // itself. For the cloud at (9, 3, 2) it goes from (9, 1, 7) to (2.5, 1, 7), where z 7 is
      // beyond the limit of 5.
      const Vector3 look = at + Vector3{0, -2, 5};
      EXPECT_EQ(cam.DesiredLookPoint(), look) << "the look point moves with it";
    }
  }
}

}  // namespace
