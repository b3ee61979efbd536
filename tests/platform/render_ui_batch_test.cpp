// The UI batch makes the quads of a small canvas without a window: sizes in pixels, colours, text
// runs, fills, the joystick, billboards in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/ui_batch.h"
#include "platform/render/image.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

using namespace platform;
using namespace platform::gl;

namespace {

struct Box {
  float x0, y0, x1, y1;
};
// The bounding box of quad `q` (4 vertices from q * 4).
Box QuadBox(const std::vector<UiVertex>& v, std::size_t q) {
  // The box starts inside out, so the first vertex sets all four sides.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (std::size_t k = q * 4; k < q * 4 + 4; ++k) {
    b.x0 = std::min(b.x0, v[k].x), b.y0 = std::min(b.y0, v[k].y);
    b.x1 = std::max(b.x1, v[k].x), b.y1 = std::max(b.y1, v[k].y);
  }
  return b;
}

// The atlas, sprites and font are built once and shared by the tests of the suite, while the
// scene, the batch and the output are new for each test. The batch is made from the shared sprites
// and text, so SetUpTestSuite has to run before a fixture is constructed.
struct UiBatchTest : ::testing::Test {
  static void SetUpTestSuite() {
    atlas_ = new Atlas(1024);
    sprites_ = new SpriteSheet;
    // Sprites and glyphs go into the same atlas, which must therefore exist before either is
    // built.
    sprites_->Build(*atlas_);
    text_ = new TextRenderer;
    std::string error;
    loaded_ = text_->Load(*atlas_, &error);
    if (!loaded_) ADD_FAILURE() << "the UI font: " << error;
  }
  // Deleted in reverse order of creation, so the atlas outlives what was built on it.
  static void TearDownTestSuite() {
    delete text_;
    delete sprites_;
    delete atlas_;
  }

  Engine engine;
  GameObject* canvasGo = engine.scene.CreateObject("Canvas");
  Canvas& canvas = canvasGo->AddComponent<Canvas>();  // 1080 reference units wide
  UiBatch ui{*sprites_, *text_};
  std::vector<UiVertex> out;

  void SetUp() override {
    // A 540 x 960 screen: half a pixel per reference unit.
    ui.SetScreen(canvas.ScaleFactor({540, 960}));
  }
  template <class T, class... A>
  T& Element(Vector3 position, A&&... args) {
    // Elements hang under the canvas and are placed in its reference units: (540, 960) is the
    // middle, pixel (270, 480) on this screen.
    GameObject* go = engine.scene.CreateObject("Element", canvasGo);
    go->transform().SetPosition(position);
    return go->AddComponent<T>(std::forward<A>(args)...);
  }

  static Atlas* atlas_;
  static SpriteSheet* sprites_;
  static TextRenderer* text_;
  static bool loaded_;
};
Atlas* UiBatchTest::atlas_ = nullptr;
SpriteSheet* UiBatchTest::sprites_ = nullptr;
TextRenderer* UiBatchTest::text_ = nullptr;
bool UiBatchTest::loaded_ = false;

// At half scale the 200 x 100 image is 100 x 50 pixels around (270, 480), which gives x from 220
// to 320 and y from 455 to 505. The first entry of params tells the kinds of quad apart: 0 for a
// sprite, 1 for a glyph, 2 for a shape.
TEST_F(UiBatchTest, AnImageIsOneQuadInScreenPixels) {
  auto& img = Element<Image>({540, 960, 0}, "rounded_rect", Vector2{200, 100});
  img.SetColor({1, 0, 0, 1});
  ui.AddImage(img, out);
  ASSERT_EQ(out.size(), 4u);
  Box b = QuadBox(out, 0);
  EXPECT_FLOAT_EQ(b.x0, 220);
  EXPECT_FLOAT_EQ(b.x1, 320);
  EXPECT_FLOAT_EQ(b.y0, 455);
  EXPECT_FLOAT_EQ(b.y1, 505);
  EXPECT_EQ(out[0].color[0], 255);
  EXPECT_EQ(out[0].color[1], 0);
  EXPECT_EQ(out[0].color[3], 255);
  EXPECT_EQ(out[0].params[0], 2) << "a rounded rectangle is drawn as a shape";
  // The quad also carries its size in pixels, here the same 100 x 50 as its box.
  EXPECT_FLOAT_EQ(out[0].sw, 100);
  EXPECT_FLOAT_EQ(out[0].sh, 50);

  // A sprite from the atlas samples its own corner of the atlas.
  out.clear();
  img.sprite = "coin";
  ui.AddImage(img, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].params[0], 0) << "a sprite";
  // The corners must span some width of the atlas; where the sprite lies in it is left open.
  EXPECT_GT(std::max({out[0].u, out[1].u, out[2].u, out[3].u}), std::min({out[0].u, out[1].u, out[2].u, out[3].u}));
}

// The images have a sprite and a size, so the setting under test is the only reason for them to be
// left out. The output is not cleared between cases because each has to leave it empty.
TEST_F(UiBatchTest, HiddenOrEmptyElementsAddNothing) {
  struct Case {
    const char* what;
    void (*set)(Image&);
  } cases[] = {
      {"faded out", [](Image& i) { i.SetAlpha(0); }},
      {"a fill at zero",
       [](Image& i) {
         i.fillMethod = Image::FillMethod::Radial360;
         i.SetFillAmount(0);
       }},
  };
  for (const Case& c : cases) {
    auto& img = Element<Image>({540, 960, 0}, "ring", Vector2{100, 100});
    c.set(img);
    ui.AddImage(img, out);
    EXPECT_TRUE(out.empty()) << c.what;
  }
  auto& label = Element<TextLabel>({540, 960, 0});
  ui.AddText(label, out);
  EXPECT_TRUE(out.empty()) << "a label without text";
}

TEST_F(UiBatchTest, ALabelIsARunOfGlyphQuadsCentredOnIt) {
  // Without a font there are no glyphs to measure, so the test stops here.
  ASSERT_TRUE(loaded_);
  auto& label = Element<TextLabel>({540, 960, 0}, "1 250");
  label.fontSize = 100;  // 50 pixels on this screen
  label.SetColor({1, 1, 0, 1});
  ui.AddText(label, out);
  // Four visible characters with four vertices each make 16.
  ASSERT_EQ(out.size(), 4u * 4) << "one quad per visible character; the space has none";
  Box all{1e9f, 1e9f, -1e9f, -1e9f};
  for (std::size_t q = 0; q < 4; ++q) {
    Box b = QuadBox(out, q);
    // Grows a box around the whole run, used below for its centre, height and width.
    all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    EXPECT_EQ(out[q * 4].params[0], 1) << "glyph quads";
    EXPECT_EQ(out[q * 4].color[2], 0);
  }
  EXPECT_NEAR((all.x0 + all.x1) / 2, 270, 5) << "centred on the label";
  EXPECT_NEAR((all.y0 + all.y1) / 2, 480, 10);
  EXPECT_GT(all.y1 - all.y0, 25);
  EXPECT_LT(all.y1 - all.y0, 60);
  // Neighbouring quads may overlap by up to a pixel.
  EXPECT_LT(QuadBox(out, 0).x1, QuadBox(out, 1).x0 + 1) << "left to right";

  // Aligned right, the run ends at the label: every glyph moves left by half the run's width.
  std::vector<UiVertex> centred = out;
  out.clear();
  label.align = TextLabel::Align::Right;
  ui.AddText(label, out);
  ASSERT_EQ(out.size(), centred.size());
  // A run of width w centred on 270 spans 270 - w/2 to 270 + w/2; aligned right it spans 270 - w
  // to 270, so it moves left by w/2.
  float shift = QuadBox(centred, 0).x0 - QuadBox(out, 0).x0;
  EXPECT_NEAR(shift, (all.x1 - all.x0) / 2, 8) << "(glyph quads carry a margin for their outline)";
  // The glyphs must move by the same amount, or the alignment would have changed their spacing.
  for (std::size_t q = 1; q < 4; ++q) EXPECT_NEAR(QuadBox(centred, q).x0 - QuadBox(out, q).x0, shift, 1e-3f);
}

// Quads come in drawing order, back to front, so their index tells the parts apart: a slider's
// back is 0 and its fill 1, a button's lip is 0 and its face 1.
TEST_F(UiBatchTest, SlidersAndButtonsAreLayeredShapes) {
  auto& slider = Element<Slider>({540, 960, 0});
  slider.size = {400, 40};
  slider.value = 0.5f;
  ui.AddSlider(slider, out);
  ASSERT_EQ(out.size(), 8u) << "the back and the fill";
  Box back = QuadBox(out, 0), fill = QuadBox(out, 1);
  EXPECT_FLOAT_EQ(back.x1 - back.x0, 200);
  EXPECT_GT(fill.x0, back.x0) << "the fill starts inside the back";
  // The back runs from 170 to 370. With an equal inset at both ends the middle of the track stays
  // at 270, so the check holds whatever the inset is.
  EXPECT_NEAR(fill.x1, 270, 0.01f) << "and ends half way along the track";
  out.clear();
  slider.value = 0;
  ui.AddSlider(slider, out);
  EXPECT_EQ(out.size(), 4u) << "an empty bar is only its back";

  out.clear();
  auto& button = Element<Button>({540, 300, 0});
  button.size = {300, 120};
  button.interactable = false;
  // Add picks the drawing routine from the kind, here for a button of 150 x 60 pixels centred on
  // (270, 150).
  ui.Add(DrawKind::Button, button, out);
  ASSERT_EQ(out.size(), 8u) << "a darker lip, then the face";
  Box face = QuadBox(out, 1);
  EXPECT_FLOAT_EQ(face.x1 - face.x0, 150);
  EXPECT_FLOAT_EQ((face.y0 + face.y1) / 2, 150);
  EXPECT_LT(QuadBox(out, 0).y0, face.y0) << "the lip shows below the face";
  // Vertex 4 is the first one of the second quad, the face.
  EXPECT_EQ(out[4].color[0], 158) << "a button that cannot be pressed is grey";

  out.clear();
  // Switches the same batch from screen to world drawing, with the camera's right and up
  // directions.
  ui.SetWorld({1, 0, 0}, {0, 1, 0});
  ui.Add(DrawKind::Button, button, out);
  EXPECT_TRUE(out.empty()) << "buttons are drawn on screen canvases only";
}

// The joystick is drawn from its live state, so input has to pass through an engine frame before
// the batch can show it. The first frame has no press and yields nothing.
TEST_F(UiBatchTest, TheJoystickShowsWhilePressed) {
  GameObject* stickGo = engine.scene.CreateObject("Joystick", canvasGo);
  auto& stick = stickGo->AddComponent<Joystick>();
  GameObject* view = engine.scene.CreateObject("View", stickGo);
  view->SetActive(false);
  engine.input.SetScreenSize({540, 960});
  engine.Frame(1.0f / 60);
  ui.AddJoystick(stick, out);
  EXPECT_TRUE(out.empty());

  engine.input.PointerDown({200, 300});
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(stick.pressed());
  ui.AddJoystick(stick, out);
  ASSERT_EQ(out.size(), 16u) << "base, rim, the knob's shadow and the knob";
  Box base = QuadBox(out, 0);
  EXPECT_FLOAT_EQ((base.x0 + base.x1) / 2, 200);
  EXPECT_FLOAT_EQ((base.y0 + base.y1) / 2, 300);
  // The base is centred on the press, in screen pixels, and handleRange is its radius without the
  // canvas scale of a half.
  EXPECT_FLOAT_EQ(base.x1 - base.x0, 2 * stick.handleRange);

  out.clear();
  // The pointer is still down, so only the inactive view can be the reason for drawing nothing.
  view->SetActive(false);
  ui.AddJoystick(stick, out);
  EXPECT_TRUE(out.empty()) << "a hidden view hides the joystick";
}

// The image has no canvas above it, so its size is in world units. Its half size is 1 each way,
// and up has length 1 (0.36 + 0.64), so the bottom left corner is (1, 2, 3) - (1, 0, 0) - (0, 0.6,
// 0.8) = (0, 1.4, 2.2).
TEST_F(UiBatchTest, InTheWorldImagesFaceTheCameraOrLieFlat) {
  GameObject* go = engine.scene.CreateObject("Ring");
  go->transform().SetPosition({1, 2, 3});
  auto& img = go->AddComponent<Image>("ring", Vector2{2, 2});
  ui.SetWorld({1, 0, 0}, {0, 0.6f, 0.8f});
  ui.AddImage(img, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_FLOAT_EQ(out[0].x, 0);  // bottom left: centre - right - up
  EXPECT_FLOAT_EQ(out[0].y, 2 - 0.6f);
  EXPECT_FLOAT_EQ(out[0].z, 3 - 0.8f);
  // A width of 2 units is given to the shape as 200, a factor of 100; the vertex positions are not
  // scaled.
  EXPECT_FLOAT_EQ(out[0].sw, 200) << "world sizes are scaled up for smooth edges";

  out.clear();
  // Lying flat ignores the camera's directions: the quad spreads over x and z at the object's own
  // height.
  img.faceCamera = false;
  ui.AddImage(img, out);
  ASSERT_EQ(out.size(), 4u);
  for (const UiVertex& v : out) EXPECT_FLOAT_EQ(v.y, 2) << "flat on the ground";
  Box b = QuadBox(out, 0);
  EXPECT_FLOAT_EQ(b.x1 - b.x0, 2);
}

}  // namespace
