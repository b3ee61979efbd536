// The window renderer, drawn for real in a hidden window (under Xvfb on build machines). Without
// a display the tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

using namespace platform;

namespace {

// A 9:16 portrait shape, the same proportions as 1080 by 1920.
constexpr int kW = 270, kH = 480;

// The window and renderer are static and made once for the whole suite, while the engine is a
// plain member, so each test starts with an empty scene. SetUp adds the camera, a test adds its
// objects, Draw runs a frame and reads the picture back, and At picks pixels out of it.
class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = new gl::Window;
    gl::WindowOptions wo;
    wo.width = kW;
    wo.height = kH;
    wo.visible = false;
    // A window that cannot open leaves both pointers null, which SetUp turns into a skip. A
    // renderer that fails to start in an open window is reported as a failure instead.
    if (!window_->Open(wo)) {
      delete window_;
      window_ = nullptr;
      return;
    }
    renderer_ = new gl::GlRenderer;
    std::string error;
    if (!renderer_->Init({}, &error)) {
      ADD_FAILURE() << error;
      delete renderer_;
      renderer_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    // The renderer goes first, while the window it was started under still exists. Both pointers
    // may be null here, and deleting null does nothing.
    delete renderer_;
    renderer_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!window_ || !renderer_) GTEST_SKIP() << "no display for a GL window";
    // Looking straight down at the origin: screen x is world x, screen up is world z.
    GameObject* camGo = engine.scene.CreateObject("Camera");
    camGo->transform().SetPosition({0, 10, 0});
    camGo->transform().SetEulerAngles({90, 0, 0});
    cam = &camGo->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the height of the view in world units: z runs from -5 to 5, and at 270 by 480 x runs to
    // about 2.81 on either side. Objects must stay inside that to be seen.
    cam->orthographicSize = 5;
    cam->background = {0.2f, 0.2f, 0.25f, 1};
  }

  // The frame steps the scene before it is rendered, and the pixels are read last, so they show
  // the state after the step. ASSERT_TRUE needs a void function, so the results are left in
  // pixels, w and h.
  void Draw() {
    window_->PollEvents(engine.input);
    engine.Frame(1.0f / 60);
    renderer_->SetFramebufferSize(window_->framebufferWidth(), window_->framebufferHeight());
    renderer_->Render(engine.scene);
    ASSERT_TRUE(renderer_->ReadPixels(pixels, w, h));
  }
  // World (x, z) on the ground to the pixel there.
  const std::uint8_t* At(float x, float z) const {
    // Needs an earlier Draw, as w and h are 0 until then. At 270 by 480, x = 1.2 gives (1.2 /
    // 2.8125 * 0.5 + 0.5) * 270 = 192.6, so column 192, and z = 0 gives row 240.
    float halfW = 5.0f * w / h;
    int px = std::clamp(static_cast<int>((x / halfW * 0.5f + 0.5f) * w), 0, w - 1);
    int py = std::clamp(static_cast<int>((z / 5.0f * 0.5f + 0.5f) * h), 0, h - 1);
    // Four bytes per pixel, with rows counted from the bottom of the picture, so a larger z is a
    // later row.
    return &pixels[(static_cast<std::size_t>(py) * w + px) * 4];
  }
  static float Brightness(const std::uint8_t* p) { return (p[0] + p[1] + p[2]) / 3.0f; }

  GameObject* Cube(const char* mesh, std::shared_ptr<Material> m, Vector3 pos, Vector3 scale) {
    GameObject* go = engine.scene.CreateObject("Thing");
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(mesh, std::move(m));
    return go;
  }

  static gl::Window* window_;
  static gl::GlRenderer* renderer_;
  Engine engine;
  Camera* cam = nullptr;
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
};
gl::Window* GlTest::window_ = nullptr;
gl::GlRenderer* GlTest::renderer_ = nullptr;

TEST_F(GlTest, DrawCallsDoNotGrowWithTheNumberOfBedsOrCrops) {
  auto soil = std::make_shared<Material>("soil", "soil");
  auto leaf = std::make_shared<Material>("leaf", "lit", Color{0.3f, 0.7f, 0.3f, 1});
  auto addBeds = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Each bed has its own material instance with its own watering tint.
      GameObject* bed =
          Cube("rounded_box", soil, {-2.0f + (i % 8) * 0.5f, 0, -4.0f + (i / 8) * 0.5f}, {0.4f, 0.2f, 0.4f});
      bed->GetComponent<MeshRenderer>()->material().SetColor(
          "_HColor", Color::Lerp(Color::White(), {0.5f, 0.2f, 0, 1}, i / 80.0f));
      Cube("crop", leaf, bed->transform().position(), {0.3f, 0.3f, 0.3f});
    }
  };
  addBeds(4);
  Draw();
  int calls = renderer_->DrawCallsLastFrame();
  int instances = renderer_->InstancesLastFrame();
  addBeds(60);
  Draw();
  EXPECT_EQ(renderer_->DrawCallsLastFrame(), calls);
  EXPECT_EQ(renderer_->InstancesLastFrame(), instances + 120);
}

TEST_F(GlTest, MaterialPropertiesReachTheShaders) {
  struct Case {
    const char* shader;
    const char* property;
    bool colour;      // a colour property, else a number
    float low, high;  // property values (for colours: lerp from the watered tint to white)
  } cases[] = {
      {"cloud", "_Saturation", false, 0.7f, 1.0f},  // a fuller cloud is brighter
      {"soil", "_HColor", true, 0.0f, 1.0f},        // a dry bed (white tint) is lighter than a watered one
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.shader);
    engine.scene.Clear();
    SetUp();
    auto base = std::make_shared<Material>("m", c.shader);
    GameObject* a = Cube("cube", base, {-1.2f, 0, 0}, {1.5f, 1.5f, 1.5f});
    GameObject* b = Cube("cube", base, {1.2f, 0, 0}, {1.5f, 1.5f, 1.5f});
    for (auto [go, v] : {std::pair{a, c.low}, std::pair{b, c.high}}) {
      Material& m = go->GetComponent<MeshRenderer>()->material();
      if (c.colour)
        m.SetColor(c.property, Color::Lerp({0.5f, 0.2f, 0, 1}, Color::White(), v));
      else
        m.SetFloat(c.property, v);
    }
    Draw();
    EXPECT_LT(Brightness(At(-1.2f, 0)) + 8, Brightness(At(1.2f, 0)));
  }
}

TEST_F(GlTest, RadialFillShowsTheFilledPartOnly) {
  GameObject* ringGo = engine.scene.CreateObject("Ring");
  ringGo->transform().SetPosition({0, 0.1f, 0});
  auto& ring = ringGo->AddComponent<Image>("circle", Vector2{4, 4});
  ring.faceCamera = false;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.SetColor({1, 1, 0, 1});
  struct Case {
    float fill;
    bool topRight, bottomLeft;  // clockwise from the top: the top right quarter fills first
  } cases[] = {{0.0f, false, false}, {0.25f, true, false}, {1.0f, true, true}};
  for (auto& c : cases) {
    // A fill of 0.25 sweeps 90 degrees clockwise from the top. The top right sample sits at 45
    // degrees and is covered, while the bottom left one at 225 degrees needs more than 0.625.
    ring.SetFillAmount(c.fill);
    Draw();
    auto yellow = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    EXPECT_EQ(yellow(At(0.8f, 0.8f)), c.topRight) << c.fill;
    EXPECT_EQ(yellow(At(-0.8f, -0.8f)), c.bottomLeft) << c.fill;
  }
}

TEST_F(GlTest, ScreenTextIsDrawnFromTheBakedFont) {
  GameObject* canvasGo = engine.scene.CreateObject("Canvas");
  canvasGo->AddComponent<Canvas>();
  GameObject* labelGo = engine.scene.CreateObject("Label", canvasGo);
  labelGo->transform().SetPosition({540, 960, 0});
  auto& label = labelGo->AddComponent<TextLabel>();
  label.fontSize = 200;
  label.bold = true;
  auto brightPixels = [&] {
    int n = 0;
    // The dark background averages far below 200, so only the text can be counted; the draw with
    // an empty label confirms that.
    for (std::size_t i = 0; i < pixels.size(); i += 4) n += Brightness(&pixels[i]) > 200 ? 1 : 0;
    return n;
  };
  Draw();
  EXPECT_EQ(brightPixels(), 0);
  label.SetText("1250");
  Draw();
  int wide = brightPixels();
  EXPECT_GT(wide, 500);
  label.SetText("1");
  Draw();
  EXPECT_LT(brightPixels(), wide / 2) << "one digit covers less than four";
}

TEST_F(GlTest, ParticlesMoveWithTheFrameLoopAndTheRendererOnlyDrawsThem) {
  engine.SetDrawn(true);  // this engine was made after the renderer started
  auto& ps = engine.scene.CreateObject("Sparks")->AddComponent<ParticleSystem>();
  ps.settings.rate = 0;
  ps.settings.burst = 40;
  // Far longer than the two frames drawn, so none of the 40 sparks dies before the count. At speed
  // 0.5 they travel only about 0.017 units in that time and still cover the origin.
  ps.settings.lifetime = 5;
  ps.settings.speed = 0.5f;
  ps.settings.spread = 180;
  ps.settings.startSize = ps.settings.endSize = 0.6f;
  ps.settings.startColor = ps.settings.endColor = {1, 1, 0.2f, 1};
  ps.Play();
  Draw();
  Draw();
  EXPECT_EQ(renderer_->ParticlesLastFrame(), 40);
  auto yellow = [](const std::uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] < 120; };
  EXPECT_TRUE(yellow(At(0, 0))) << "the sparks around the origin";

  // Drawing again without a frame changes nothing: the renderer does not step the particles.
  std::vector<ParticleSystem::Particle> before = ps.sim().particles;
  // A copy is needed because the next ReadPixels overwrites pixels.
  std::vector<std::uint8_t> first = pixels;
  renderer_->Render(engine.scene);
  ASSERT_TRUE(renderer_->ReadPixels(pixels, w, h));
  ASSERT_EQ(ps.sim().particles.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps.sim().particles[i].position, before[i].position);
  EXPECT_EQ(pixels, first);
}

TEST_F(GlTest, ShadowsFollowTheirCastersAndLeaveNothingWhereTheyWere) {
  auto grass = std::make_shared<Material>("grass", "lit", Color{0.5f, 0.8f, 0.4f, 1});
  GameObject* ground = Cube("plane", grass, {0, 0, 0}, {20, 1, 20});
  ground->GetComponent<MeshRenderer>()->castShadow = false;
  GameObject* box = Cube("cube", grass, {0, 1.5f, 0}, {1, 1, 1});
  // The sun comes from the right and behind (it travels along -x, -y, +z): a box at 1 to 2 units
  // up shades the ground up to 1.6 units to its left and 1.5 units further on.
  const Vector3 shade{-1.1f, 0, 1.0f}, lit{2.5f, 0, -2.5f};
  auto shaded = [&](Vector3 at) {
    float d = Brightness(At(at.x, at.z)), l = Brightness(At(lit.x, lit.z));
    return d + 15 < l;
  };
  struct Step {
    const char* what;
    Vector3 boxAt;
    int frames;  // drawn there (the shadow map keeps a box that stands still for 30 frames)
  } steps[] = {{"a new box", {0, 1.5f, 0}, 1},
               {"standing still", {0, 1.5f, 0}, 40},
               {"moved away", {3, 1.5f, 3}, 1},
               {"still there", {3, 1.5f, 3}, 40},
               {"back", {0, 1.5f, 0}, 40}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    box->transform().SetPosition(st.boxAt);
    for (int i = 0; i < st.frames; ++i) Draw();
    const bool home = st.boxAt.x == 0;
    EXPECT_EQ(shaded(shade), home) << "the ground where the box at home throws its shadow";
    EXPECT_EQ(shaded(shade + Vector3{3, 0, 3}), !home) << "and where the box away throws it";
  }
  // Walking off, a frame at a time: its shadow goes with it, and none stays on the way.
  for (int i = 1; i <= 20; ++i) {
    box->transform().SetPosition({0, 1.5f, -0.15f * static_cast<float>(i)});
    Draw();
  }
  EXPECT_TRUE(shaded(shade + Vector3{0, 0, -3})) << "where it is now";
  EXPECT_FALSE(shaded(shade)) << "where it stood";
  EXPECT_FALSE(shaded(shade + Vector3{0, 0, -1.5f})) << "where it was ten frames ago";
}

TEST_F(GlTest, SmoothedEdgesTakeInBetweenColours) {
  // The same scene drawn with and without smoothing: a white square turned on a dark ground.
  auto white = std::make_shared<Material>("white", "unlit", Color::White());
  Cube("cube", white, {0, 0, 0}, {4, 0.2f, 4})->transform().SetEulerAngles({0, 30, 0});
  auto inBetween = [&] {
    int n = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      float b = Brightness(&pixels[i]);
      n += b > 70 && b < 225 ? 1 : 0;  // neither the ground (about 50) nor the square (255)
    }
    return n;
  };
  Draw();
  const int plain = inBetween();
  gl::GlRenderer smooth;
  gl::RendererOptions o;
  o.smoothEdges = gl::EdgeSmoothing::On;
  std::string error;
  ASSERT_TRUE(smooth.Init(o, &error)) << error;
  smooth.SetFramebufferSize(window_->framebufferWidth(), window_->framebufferHeight());
  smooth.Render(engine.scene);
  ASSERT_TRUE(smooth.ReadPixels(pixels, w, h));
  EXPECT_EQ(plain, 0) << "without smoothing every pixel is the square's or the ground's";
  EXPECT_GT(inBetween(), 40) << "smoothed, the pixels along its edges lie in between";
}

}  // namespace
