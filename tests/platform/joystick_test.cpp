#include <gtest/gtest.h>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"

using namespace platform;

namespace {

struct JoystickTest : ::testing::Test {
  Engine engine;
  GameObject* go = engine.scene.CreateObject("Joystick");
  GameObject* view = engine.scene.CreateObject("View", go);
  Joystick& stick = go->AddComponent<Joystick>();
  void Frame() { engine.Frame(1.0f / 60); }
};

TEST_F(JoystickTest, FloatingStickAppearsWhereThePointerPressesAndFollowsTheDrag) {
  view->SetActive(false);
  engine.input.PointerDown({300, 400});
  Frame();
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(stick.basePosition(), (Vector2{300, 400}));
  engine.input.PointerMove({300 + stick.handleRange / 2, 400});
  Frame();
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-5f);
  engine.input.PointerMove({300, 400 + stick.handleRange * 3});
  Frame();
  EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-5f) << "deflection is capped at length 1";
  engine.input.PointerUp({300, 400});
  Frame();
  EXPECT_FALSE(view->activeSelf());
  EXPECT_EQ(stick.Direction(), (Vector2{0, 0}));
}

TEST_F(JoystickTest, DeadZoneZeroesSmallDeflections) {
  engine.input.PointerDown({0, 0});
  Frame();
  engine.input.PointerMove({stick.handleRange * stick.deadZone * 0.5f, 0});
  Frame();
  EXPECT_EQ(stick.Horizontal(), 0.0f);
}

TEST_F(JoystickTest, KeysSteerWithUnitDiagonals) {
  engine.input.SetKey(Key::W, true);
  engine.input.SetKey(Key::D, true);
  Frame();
  EXPECT_NEAR(stick.Horizontal(), 0.70710677f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0.70710677f, 1e-5f);
}

TEST_F(JoystickTest, ScriptTakesOverTheAxes) {
  stick.SetScripted(true);
  stick.SetScriptedAxes(1, 1);
  engine.input.PointerDown({0, 0});
  Frame();
  EXPECT_NEAR(stick.Direction().Length(), 1.0f, 1e-5f);
  stick.SetScriptedAxes(0.05f, 0);
  EXPECT_EQ(stick.Horizontal(), 0.0f);
}

}  // namespace
