// Joystick input and cloud movement.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player_fixture.h"

using player_testing::CloudScene;

namespace {

// Scripts the joystick and checks how far the cloud travels, counting in whole physics steps so
// that the expected distances are exact products. MoveFor() runs one engine frame long enough for
// the wanted steps and returns the change in position. The joystick, its view and the disabled
// flag are static members of InputSystem, so they outlive a scene; the last test checks what a
// following scene finds in them.
constexpr float kStep = 0.02f;  // the physics step

struct InputTest : ::testing::Test {
  // With speed 5 a fully tilted stick moves the cloud 5 * 0.02 = 0.1 per physics step, the unit
  // behind the distances below.
  CloudScene scene{{.capacity = 10, .moveSpeed = 5}};
  void SetUp() override {
    scene.Start();
    scene.Frames(1);  // the per-frame phase lists are ready from the second frame on
  }
  // Runs exactly `steps` physics steps (one frame of that many steps) and returns the move made.
  platform::Vector3 MoveFor(int steps) {
    const platform::Vector3 before = scene.cloud->transform().position();
    scene.s.engine.Frame(kStep * static_cast<float>(steps));
    return scene.cloud->transform().position() - before;
  }
};

TEST_F(InputTest, InitPublishesTheSystemAndTakesTheScreensJoystick) {
  EXPECT_EQ(scene.Game().inputSystem, scene.input);
  EXPECT_EQ(InputSystem::joystick.Get(), scene.joystick);
  EXPECT_EQ(InputSystem::joystickView.Get(), scene.joystickView);
  EXPECT_EQ(scene.movement->playerController, scene.cloud->CharacterMover());
}

TEST_F(InputTest, ScreenAxesMapToTheGroundPlane) {
  scene.joystick->SetScriptedAxes(0.3f, -0.4f);
  const platform::Vector3 d = InputSystem::GetJoystickInput();
  EXPECT_FLOAT_EQ(d.x, 0.3f);
  EXPECT_FLOAT_EQ(d.y, 0.0f);
  EXPECT_FLOAT_EQ(d.z, -0.4f);
}

// The move per physics step is the joystick vector as reported, times speed and step length.
TEST_F(InputTest, MovesByTheUnnormalisedJoystickVectorTimesSpeedEachStep) {
  struct Case {
    float x, y;
  } cases[] = {{1, 0}, {0.5f, 0}, {0.3f, 0.4f}, {1, 1}, {-0.6f, 0.2f}};
  for (const Case& c : cases) {
    scene.joystick->SetScriptedAxes(c.x, c.y);
    // The axes are read back because the control may report less than was scripted: (1, 1) comes
    // out as a diagonal of length one.
    const float jx = scene.joystick->Horizontal(), jy = scene.joystick->Vertical();
    const platform::Vector3 moved = MoveFor(3);
    SCOPED_TRACE(testing::Message() << "joystick " << c.x << ", " << c.y);
    EXPECT_NEAR(moved.x, jx * 5 * kStep * 3, 1e-5f);
    EXPECT_EQ(moved.y, 0.0f) << "the cloud keeps its height";
    EXPECT_NEAR(moved.z, jy * 5 * kStep * 3, 1e-5f);
  }
}

TEST_F(InputTest, AFullDiagonalMovesByTheDiagonalLengthNotBySpeedOnEachAxis) {
  scene.joystick->SetScriptedAxes(1, 1);  // the control reports a unit-length diagonal
  const platform::Vector3 moved = MoveFor(10);
  const float expected = std::hypot(scene.joystick->Horizontal(), scene.joystick->Vertical()) * 5 * kStep * 10;
  EXPECT_NEAR(moved.Length(), expected, 1e-4f);
  // Each axis of the unit diagonal is about 0.707, which gives 0.707 over ten steps; full speed on
  // both axes would give 1.0 and break the 0.75 bound.
  EXPECT_LT(moved.x, 5 * kStep * 10 * 0.75f) << "not the full speed along each axis";
}

TEST_F(InputTest, DisabledInputReadsZeroAndTheCloudStands) {
  scene.joystick->SetScriptedAxes(0.8f, 0.6f);
  InputSystem::Disable();
  const platform::Vector3 d = InputSystem::GetJoystickInput();
  EXPECT_EQ(d, platform::Vector3::Zero());
  EXPECT_EQ(MoveFor(5), platform::Vector3::Zero());
  EXPECT_FALSE(scene.joystickView->activeSelf()) << "the visible part is hidden";
}

TEST_F(InputTest, TwoDisablesAndOneEnableGiveInputBackButKeepTheViewHidden) {
  scene.joystick->SetScriptedAxes(1, 0);
  InputSystem::Disable();
  InputSystem::Disable();
  // Disabling sets a flag and does not count, so one Enable() undoes both calls.
  InputSystem::Enable();
  EXPECT_FALSE(InputSystem::disabled);
  EXPECT_FALSE(scene.joystickView->activeSelf()) << "Enable does not show the visible part";
  EXPECT_NEAR(MoveFor(1).x, 5 * kStep, 1e-5f);
}

TEST_F(InputTest, ClosingTheWorkerPanelHidesItAndEnablesInputEvenIfItWasOn) {
  // The second pass starts with input already on, which shows that closing the panel sets the flag
  // to enabled and does not toggle it.
  for (bool disabledBefore : {true, false}) {
    scene.input->workerUpgradesPanel->SetActive(true);
    if (disabledBefore) InputSystem::Disable();
    scene.Game().inputSystem->DisableWorkersUpgradePanel();
    EXPECT_FALSE(scene.input->workerUpgradesPanel->activeSelf());
    EXPECT_FALSE(InputSystem::disabled) << "disabled before: " << disabledBefore;
  }
}

TEST(InputRestartTest, ANewGameStartsWithInputOnAndANewJoystick) {
  {
    // The inner block destroys the first scene before the second is built, so only static state
    // can carry over between them.
    CloudScene first;
    first.Start();
    InputSystem::Disable();  // left behind by a panel that was open when the scene went
  }
  EXPECT_EQ(InputSystem::joystick.Get(), nullptr) << "the old scene's joystick is gone";
  EXPECT_EQ(InputSystem::GetJoystickInput(), platform::Vector3::Zero());
  CloudScene second;
  second.Start();
  second.joystick->SetScriptedAxes(0, 1);
  // The first scene left input disabled, so a flag that was never reset would leave the new game
  // without control.
  EXPECT_FALSE(InputSystem::disabled);
  EXPECT_EQ(InputSystem::joystick.Get(), second.joystick);
  EXPECT_FLOAT_EQ(InputSystem::GetJoystickInput().z, 1.0f);
}

}  // namespace
