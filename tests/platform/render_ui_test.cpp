// Tests of the UI elements: images, sliders, the canvas scale and anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/slider.h"

using namespace platform;

namespace {

// NaN is the case a plain clamp misses, since its comparisons are false and it would pass straight
// through. It has to become 0, while infinity is clamped to 1 like other large values.
TEST(ImageTest, FillAmountIsClampedToZeroOne) {
  struct Case {
    float in, out;
  } cases[] = {{-0.5f, 0},
               {0, 0},
               {0.25f, 0.25f},
               {1, 1},
               {1.7f, 1},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 1}};
  Image img;
  for (auto& c : cases) {
    img.SetFillAmount(c.in);
    EXPECT_EQ(img.fillAmount(), c.out) << c.in;
  }
}

// Values outside the range are clamped: 9 in 2 to 4 would be 3.5 and gives 1. An empty range, 3 to
// 3, gives 0 where the division would be 0 / 0.
TEST(SliderTest, NormalizedValueFollowsTheRange) {
  struct Case {
    float min, max, value, expected;
  } cases[] = {{0, 1, 0.3f, 0.3f}, {0, 10, 5, 0.5f}, {2, 4, 1, 0}, {2, 4, 9, 1}, {3, 3, 3, 0}};
  for (auto& c : cases) {
    Slider s;
    s.minValue = c.min;
    s.maxValue = c.max;
    s.value = c.value;
    EXPECT_FLOAT_EQ(s.normalizedValue(), c.expected) << c.min << ".." << c.max << " @" << c.value;
  }
}

// One canvas with the default reference size on a screen half as large; tests that need another
// screen set it again.
struct UiTest : ::testing::Test {
  Engine engine;
  GameObject* canvasGo = engine.scene.CreateObject("Canvas");
  Canvas& canvas = canvasGo->AddComponent<Canvas>();
  void SetUp() override { engine.input.SetScreenSize({540, 960}); }  // half the reference size
};

// Only the width decides the scale, so a taller screen gets more reference units of height instead
// of larger elements. A 720 x 1280 screen has scale 720 / 1080 = 2/3 and height 1280 / (2/3) =
// 1920.
TEST_F(UiTest, CanvasScalesTheReferenceWidthToTheScreen) {
  struct Case {
    Vector2 screen;
    float scale;
    float height;
  } cases[] = {
      {{1080, 1920}, 1, 1920}, {{540, 960}, 0.5f, 1920}, {{1080, 2400}, 1, 2400}, {{720, 1280}, 2.0f / 3, 1920}};
  for (auto& c : cases) {
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.screen), c.scale);
    EXPECT_FLOAT_EQ(canvas.SizeInReferenceUnits(c.screen).y, c.height);
    EXPECT_FLOAT_EQ(canvas.SizeInReferenceUnits(c.screen).x, 1080);
  }
  // Dividing by the scale of 0.5 takes (270, 480) to (540, 960), and the way back multiplies by
  // it.
  Vector2 p = canvas.ScreenToCanvas({270, 480}, {540, 960});
  EXPECT_EQ(p, (Vector2{540, 960}));
  EXPECT_EQ(canvas.CanvasToScreen(p, {540, 960}), (Vector2{270, 480}));
}

// The anchor is a fraction of the canvas and the offset is in reference units. At 540 x 1170 the
// canvas is 1080 x 2340 units, so the bar goes to (0.5 * 1080, 2340 - 80) = (540, 2260).
TEST_F(UiTest, AnchorKeepsTopBarAtTheTopOnAnyAspect) {
  GameObject* bar = engine.scene.CreateObject("TopBar", canvasGo);
  auto& a = bar->AddComponent<UIAnchor>();
  a.anchor = {0.5f, 1};
  a.offset = {0, -80};
  struct Case {
    Vector2 screen;
    Vector3 expected;
  } cases[] = {{{1080, 1920}, {540, 1840, 0}}, {{1080, 2400}, {540, 2320, 0}}, {{540, 1170}, {540, 2260, 0}}};
  for (auto& c : cases) {
    engine.input.SetScreenSize(c.screen);
    // The anchor places its object during a frame, so a new screen size shows only after one has
    // run.
    engine.Frame(1.0f / 60);
    EXPECT_NEAR(bar->transform().localPosition().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(bar->transform().localPosition().y, c.expected.y, 1e-3f);
  }
}

// The anchor follows the canvas it is under now: moved to another canvas, or given a nearer one.
TEST_F(UiTest, AnchorUsesTheNearestCanvasAboveItAsTheTreeChanges) {
  engine.input.SetScreenSize({1080, 1920});
  GameObject* bar = engine.scene.CreateObject("TopBar", canvasGo);
  auto& a = bar->AddComponent<UIAnchor>();
  a.anchor = {1, 1};
  // Runs a frame before reading, so that the anchor has seen the latest change to the tree. With
  // the anchor at 1 and no offset, x is the width of the space the bar is placed in.
  auto x = [&] {
    engine.Frame(1.0f / 60);
    return bar->transform().localPosition().x;
  };
  EXPECT_NEAR(x(), 1080, 1e-3f);
  GameObject* half = engine.scene.CreateObject("HalfCanvas");
  // On the 1080 pixel screen this canvas has scale 2, so it is 540 of its own units wide.
  half->AddComponent<Canvas>().referenceResolution = {540, 960};
  bar->SetParent(half, false);
  EXPECT_NEAR(x(), 540, 1e-3f) << "moved under another canvas";
  GameObject* group = engine.scene.CreateObject("Group", half);
  bar->SetParent(group, false);
  EXPECT_NEAR(x(), 540, 1e-3f) << "a plain object between it and its canvas";
  group->AddComponent<Canvas>().referenceResolution = {270, 480};
  EXPECT_NEAR(x(), 270, 1e-3f) << "a nearer canvas added above it";
  // The screen is narrowed so that pixels and units differ: at 1080 pixels, being under no canvas
  // would give the same x as being under the first one.
  engine.input.SetScreenSize({540, 960});
  bar->SetParent(nullptr, false);
  EXPECT_NEAR(x(), 540, 1e-3f) << "under no canvas: screen pixels";
  bar->SetParent(canvasGo, false);
  EXPECT_NEAR(x(), 1080, 1e-3f) << "back under a canvas: its reference units";
}

// A button under the canvas with a counter on its click event. Taps go through the router, which
// hands them to the button, while Press reaches the button directly.
struct ButtonTest : UiTest {
  GameObject* buttonGo = engine.scene.CreateObject("Buy", canvasGo);
  Button& button = buttonGo->AddComponent<Button>();
  int clicks = 0;
  UiPointerRouter router;
  void SetUp() override {
    // Sets the screen size, on which the pixel positions used in the tests depend.
    UiTest::SetUp();
    buttonGo->transform().SetPosition({540, 300, 0});  // reference units: screen (270, 150)
    button.size = {300, 120};                          // screen 150 x 60
    button.onClick += [this] { ++clicks; };
  }
  // One tap in screen pixels, routed as the window backend does, then a frame.
  void Tap(Vector2 p) {
    engine.input.PointerDown(p);
    // The router runs between the input event and the frame, so a press on a button is taken
    // before the joystick gets its turn in the frame.
    router.Process(engine.scene, engine.input);
    engine.Frame(1.0f / 60);
    engine.input.PointerUp(p);
    router.Process(engine.scene, engine.input);
    engine.Frame(1.0f / 60);
  }
};

// Any one of the three switches is enough to block a press. Each case sets all of them, so nothing
// carries over from the case before.
TEST_F(ButtonTest, PressInvokesOnlyWhenInteractableAndActive) {
  struct Case {
    bool interactable, active, enabled;
    int clicks;
  } cases[] = {{true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
  for (auto& c : cases) {
    clicks = 0;
    button.interactable = c.interactable;
    buttonGo->SetActive(c.active);
    button.SetEnabled(c.enabled);
    button.Press();
    EXPECT_EQ(clicks, c.clicks) << c.interactable << c.active << c.enabled;
  }
}

TEST_F(ButtonTest, RemoveAllListenersSilencesTheButton) {
  // This also drops the counter that SetUp added, while the button itself stays able to be
  // pressed.
  button.RemoveAllListeners();
  button.Press();
  EXPECT_EQ(clicks, 0);
}

// On the screen the button covers x 195 to 345 and y 120 to 180. The press at (340, 125) is 5
// pixels inside both edges, and the later tap at x 350 is 5 pixels outside.
TEST_F(ButtonTest, TapOnTheButtonClicksItAndDoesNotStartTheJoystick) {
  GameObject* stickGo = engine.scene.CreateObject("Joystick");
  GameObject* view = engine.scene.CreateObject("View", stickGo);
  view->SetActive(false);
  auto& stick = stickGo->AddComponent<Joystick>();
  // Gives the joystick a frame before the first press.
  engine.Frame(1.0f / 60);

  engine.input.PointerDown({270 + 70, 150 - 25});  // inside, near the corner
  router.Process(engine.scene, engine.input);
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(stick.pressed());
  EXPECT_FALSE(view->activeSelf());
  EXPECT_TRUE(button.held());
  EXPECT_EQ(clicks, 0) << "a button clicks on release";
  engine.input.PointerUp({270 + 70, 150 - 25});
  router.Process(engine.scene, engine.input);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);

  Tap({270 + 80, 150});  // just outside: the joystick takes it
  EXPECT_EQ(clicks, 1);
  // Left pressed, unlike a tap, because the joystick is checked while the pointer is down.
  engine.input.PointerDown({100, 700});
  router.Process(engine.scene, engine.input);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(stick.pressed());
}

// The click is decided by where the pointer is let go. The move and the release reach the router
// in a single Process call, which must both drop the hold and leave out the click.
TEST_F(ButtonTest, ReleasingAwayFromTheButtonCancelsTheClick) {
  engine.input.PointerDown({270, 150});
  router.Process(engine.scene, engine.input);
  engine.input.PointerMove({400, 600});
  engine.input.PointerUp({400, 600});
  router.Process(engine.scene, engine.input);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.held());
}

// Both buttons are centred on (270, 150), so a tap there hits either one and only their order and
// visibility decide. Hiding the upper one must let the same tap through to the lower.
TEST_F(ButtonTest, HiddenButtonsAndTheTopmostAreRespected) {
  GameObject* over = engine.scene.CreateObject("Over", canvasGo);
  auto& top = over->AddComponent<Button>();
  over->transform().SetPosition({540, 300, 0});
  int topClicks = 0;
  top.onClick += [&] { ++topClicks; };
  Tap({270, 150});
  EXPECT_EQ(topClicks, 1) << "the later sibling is drawn on top and takes the tap";
  EXPECT_EQ(clicks, 0);
  over->SetActive(false);
  Tap({270, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(topClicks, 1);
}

}  // namespace
