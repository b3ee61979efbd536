// Tests of the on-screen joystick: floating stick, dead zone, keys, scripts.
#include "platform/input/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/loop/engine.h"

using namespace platform;

namespace {

// Drives a joystick through a real engine and checks the axes it reports. A test sets pointer, key
// or scripted input, runs a frame so that the stick takes in pointer and key changes, then reads
// the axes. Members are built in the order they are declared, so the engine has to come before the
// objects and the component made from it.
struct JoystickTest : ::testing::Test {
  Engine engine;
  GameObject* go = engine.scene.CreateObject("Joystick");
  GameObject* view = engine.scene.CreateObject("View", go);
  Joystick& stick = go->AddComponent<Joystick>();
  void Frame() { engine.Frame(1.0f / 60); }
};

TEST_F(JoystickTest, FloatingStickAppearsWhereThePointerPressesAndFollowsTheDrag) {
  // Hidden first, so that the check after the press shows the stick turned the view on.
  view->SetActive(false);
  engine.input.PointerDown({300, 400});
  Frame();
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(stick.basePosition(), (Vector2{300, 400}));
  // Deflection is the drag divided by handleRange, so half the range reads as 0.5.
  engine.input.PointerMove({300 + stick.handleRange / 2, 400});
  Frame();
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-5f);
  // Straight up from the base by three ranges: a raw deflection of (0, 3) that must come out as
  // (0, 1).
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

// The dead zone is round: a deflection counts by its length, whatever its direction, and one
// outside the zone comes through as it is. A square zone (each axis against the zone) would zero
// the diagonals just outside the circle.
TEST_F(JoystickTest, TheDeadZoneIsRoundOnThePointerAndTheScript) {
  const struct {
    float degrees, length;  // direction and length of the deflection, in dead zones
    bool zeroed;
  } cases[] = {
      {0, 0.9f, true},   {0, 1.1f, false},  {90, 0.9f, true},   {180, 1.1f, false},
      {45, 0.9f, true},  {45, 1.1f, false}, {135, 1.2f, false}, {-45, 1.05f, false},
      {30, 1.1f, false}, {80, 1.5f, false}, {225, 0.95f, true},
  };
  for (bool scripted : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(scripted ? "script" : "pointer") + " at " + std::to_string(c.degrees) + " degrees, " +
                   std::to_string(c.length) + " dead zones");
      const float a = c.degrees * 3.14159265f / 180;
      // At 45 degrees and 1.1 dead zones each axis is only about 0.78 of a zone, yet the length
      // lies outside it, so the value must come through.
      const Vector2 raw{std::cos(a) * c.length * stick.deadZone, std::sin(a) * c.length * stick.deadZone};
      stick.SetScripted(scripted);
      if (scripted) {
        stick.SetScriptedAxes(raw.x, raw.y);
      } else {
        engine.input.PointerDown({500, 500});
        // The stick takes its base from the press in this frame; the move that follows is then
        // measured from (500, 500).
        Frame();
        engine.input.PointerMove(Vector2{500, 500} + raw * stick.handleRange);
        Frame();
      }
      const Vector2 want = c.zeroed ? Vector2{} : raw;
      EXPECT_NEAR(stick.Horizontal(), want.x, 1e-4f);
      EXPECT_NEAR(stick.Vertical(), want.y, 1e-4f);
      if (!scripted) {
        // Released so that the next case starts with a new press and a new base.
        engine.input.PointerUp({500, 500});
        Frame();
      }
    }
  }
}

TEST_F(JoystickTest, KeysSteerWithUnitDiagonals) {
  // Two keys make (1, 1), of length 1.41; scaled to length 1, each axis is 0.7071.
  engine.input.SetKey(Key::W, true);
  engine.input.SetKey(Key::D, true);
  Frame();
  EXPECT_NEAR(stick.Horizontal(), 0.70710677f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0.70710677f, 1e-5f);
}

TEST_F(JoystickTest, ScriptTakesOverTheAxes) {
  stick.SetScripted(true);
  stick.SetScriptedAxes(1, 1);
  // A press during scripted control must not replace the scripted axes.
  engine.input.PointerDown({0, 0});
  Frame();
  EXPECT_NEAR(stick.Direction().Length(), 1.0f, 1e-5f);
  // Read back without a frame in between: the dead zone applies to scripted axes as well.
  stick.SetScriptedAxes(0.05f, 0);
  EXPECT_EQ(stick.Horizontal(), 0.0f);
}

}  // namespace
