// The renderer's front end without a window: the scene's drawables become batches of mesh
// instances, particle sprites and UI quads, in drawing order, without allocating in a steady frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/frame_gatherer.h"
#include "platform/render/image.h"
#include "platform/render/joystick_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "support/alloc_counter.h"

using namespace platform;
using namespace platform::gl;

namespace {

// The frame size in pixels. At 540 wide, UI laid out in 1080-wide reference units is drawn at half
// size, which the sizes expected of screen quads rest on.
constexpr int kW = 540, kH = 960;

// The atlas, sprites and font are built once for the whole suite and shared through the static
// pointers. The engine, gatherer and lighting are members, so each test gets new ones. gtest runs
// SetUpTestSuite before it constructs the first fixture, so the pointers are already set when the
// gatherer's initializer dereferences them.
struct FrameTest : ::testing::Test {
  static void SetUpTestSuite() {
    atlas_ = new Atlas(1024);
    sprites_ = new SpriteSheet;
    // The sprites and the font both go into the one atlas, so it has to exist before either of
    // them.
    sprites_->Build(*atlas_);
    text_ = new TextRenderer;
    std::string error;
    // ADD_FAILURE records the failure but does not stop the setup, so the tests still run after a
    // font that did not load.
    if (!text_->Load(*atlas_, &error)) ADD_FAILURE() << "the UI font: " << error;
  }
  static void TearDownTestSuite() {
    delete text_;
    delete sprites_;
    delete atlas_;
  }

  Engine engine;
  FrameGatherer gatherer{*sprites_, *text_};
  Lighting lighting;

  // gtest calls this before each test. The tests that clear the scene between cases also call it
  // by hand, because they need the camera again. It stands 10 units above the origin and looks
  // straight down, so world x and z span the picture and y is the height towards the viewer.
  void SetUp() override {
    engine.SetDrawn(true);  // frames are drawn here
    engine.input.SetScreenSize({kW, kH});
    GameObject* camGo = engine.scene.CreateObject("Camera");
    camGo->transform().SetPosition({0, 10, 0});
    camGo->transform().SetEulerAngles({90, 0, 0});
    camGo->AddComponent<Camera>();
  }
  // Advances the engine by one 60th of a second and then gathers, so input and component changes
  // made before the call show in the lists it returns. The result is a reference, not a copy: the
  // tests read it before they gather again.
  const FrameLists& Frame() {
    engine.Frame(1.0f / 60);
    return gatherer.Gather(engine.scene, kW, kH, lighting, 2048);
  }
  // The scene keeps the object and the caller gets a plain pointer to adjust it, for example its
  // tint, scale or shadow, before the first frame is gathered.
  GameObject* Thing(const char* mesh, std::shared_ptr<Material> m, Vector3 pos) {
    GameObject* go = engine.scene.CreateObject("Thing");
    go->transform().SetPosition(pos);
    go->AddComponent<MeshRenderer>(mesh, std::move(m));
    return go;
  }
  // The batch of a mesh with a shader, at the level of detail its instances got.
  static const MeshBatch* Find(const FrameLists& l, const char* mesh, ShaderKind shader, bool transparent) {
    // An empty match is kept only until a later one replaces it, so the first batch with instances
    // wins: of matches holding 0, 3 and 5 instances, the one with 3 is returned. Instances in the
    // hidden list count too. If every match is empty the last is returned, and null means that
    // none matched.
    const MeshBatch* found = nullptr;
    for (const MeshBatch& b : l.batches)
      if (b.mesh == MeshRenderer::MeshId(mesh) && b.shader == shader && b.transparent == transparent &&
          (!found || found->size() + found->hidden.size() == 0))
        found = &b;
    return found;
  }

  static Atlas* atlas_;
  static SpriteSheet* sprites_;
  static TextRenderer* text_;
};
Atlas* FrameTest::atlas_ = nullptr;
SpriteSheet* FrameTest::sprites_ = nullptr;
TextRenderer* FrameTest::text_ = nullptr;

TEST_F(FrameTest, MeshesAreBatchedByMeshShaderAndBlending) {
  auto grass = std::make_shared<Material>("grass", "lit", Color{0.5f, 0.8f, 0.3f, 1});
  for (int i = 0; i < 3; ++i) Thing("cube", grass, {static_cast<float>(i), 0, 0});
  // Same mesh and material as the three cubes before it; the tint's alpha alone moves it to a
  // transparent batch.
  Thing("cube", grass, {0, 0, 2})->GetComponent<MeshRenderer>()->tint = {1, 1, 1, 0.5f};  // fading out
  Thing("sphere", grass, {0, 0, 4})->GetComponent<MeshRenderer>()->castShadow = false;
  auto soil = std::make_shared<Material>("soil", "soil");
  MeshRenderer* bed = Thing("rounded_box", soil, {0, 0, 6})->GetComponent<MeshRenderer>();
  bed->material().SetColor("_HColor", {0.5f, 0.2f, 0, 1});
  auto cloud = std::make_shared<Material>("cloud", "cloud");
  Thing("sphere", cloud, {0, 3, 0});
  // Both clouds are given the same shared material, yet the value set here must reach this one
  // only: the first cloud is expected to keep 1 while this one gets 0.8.
  Thing("sphere", cloud, {1, 3, 0})->GetComponent<MeshRenderer>()->material().SetFloat("_Saturation", 0.8f);
  Thing("quad", std::make_shared<Material>("face", "face"), {0, 3, -1});
  GameObject* hidden = Thing("cube", grass, {9, 9, 9});
  hidden->SetActive(false);

  const FrameLists& l = Frame();
  // Three opaque cubes, the faded one, the sphere, the bed, two clouds and the quad make nine. The
  // inactive cube is not counted.
  EXPECT_EQ(l.instances, 9);
  const MeshBatch* cubes = Find(l, "cube", kLit, false);
  // The ASSERT checks stop the test here, before the following lines would dereference a null
  // batch or index past a short list.
  ASSERT_TRUE(cubes);
  EXPECT_EQ(cubes->casters.size(), 3u) << "one batch, one draw, for every opaque lit cube";
  // Element 12 of the column-major matrix is the x translation. The third cube was placed at x =
  // 2, so this also checks that instances keep their order of creation.
  EXPECT_FLOAT_EQ(cubes->casters[2].m[12], 2) << "each with its own world matrix";
  EXPECT_FLOAT_EQ(cubes->casters[0].color[1], 0.8f);
  const MeshBatch* faded = Find(l, "cube", kLit, true);
  ASSERT_TRUE(faded);
  EXPECT_EQ(faded->others.size(), 1u) << "blended meshes cast no shadow";
  EXPECT_FLOAT_EQ(faded->others[0].color[3], 0.5f);
  const MeshBatch* noShadow = Find(l, "sphere", kLit, false);
  ASSERT_TRUE(noShadow);
  EXPECT_EQ(noShadow->casters.size(), 0u);
  EXPECT_EQ(noShadow->others.size(), 1u);
  const MeshBatch* soils = Find(l, "rounded_box", kSoil, false);
  ASSERT_TRUE(soils);
  EXPECT_FLOAT_EQ(soils->casters[0].params[0], 0.5f) << "_HColor rides along as instance data";
  EXPECT_FLOAT_EQ(soils->casters[0].params[1], 0.2f);
  const MeshBatch* clouds = Find(l, "sphere", kCloud, false);
  ASSERT_TRUE(clouds);
  ASSERT_EQ(clouds->casters.size(), 2u);
  EXPECT_FLOAT_EQ(clouds->casters[0].params[0], 1) << "a cloud without _Saturation is fully bright";
  EXPECT_FLOAT_EQ(clouds->casters[1].params[0], 0.8f);
  EXPECT_TRUE(Find(l, "quad", kFace, true)) << "the face sheet is always blended";
}

TEST_F(FrameTest, ParticlesBecomeSpritesOrSmallMeshes) {
  struct Case {
    ParticleSystem::Shape shape;
    bool stretch;
    float sprite;  // the sprite's shape, or -1: drawn as a mesh
    const char* mesh;
  } cases[] = {
      {ParticleSystem::Shape::Quad, false, 0, nullptr},
      {ParticleSystem::Shape::Quad, true, 1, nullptr},  // rain streaks
      {ParticleSystem::Shape::Star, false, 2, nullptr},
      {ParticleSystem::Shape::Coin, false, -1, "cylinder"},
      {ParticleSystem::Shape::Cube, false, -1, "cube"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty scene, so particles of the previous shape cannot add to the
    // counts below.
    engine.scene.Clear();
    SetUp();
    auto& ps = engine.scene.CreateObject("fx")->AddComponent<ParticleSystem>();
    ps.settings.shape = c.shape;
    ps.settings.stretch = c.stretch;
    ps.settings.burst = 12;
    ps.Play();
    const FrameLists& l = Frame();
    if (c.sprite >= 0) {
      ASSERT_EQ(l.particles.size(), 12u) << "the burst; the rate has not made one yet";
      EXPECT_EQ(l.particles[0].shape, c.sprite);
      EXPECT_EQ(l.instances, 0);
    } else {
      EXPECT_TRUE(l.particles.empty());
      const MeshBatch* b = Find(l, c.mesh, kLit, false);
      ASSERT_TRUE(b) << c.mesh;
      EXPECT_EQ(b->others.size(), 12u) << "particle meshes cast no shadow";
    }
  }
}

TEST_F(FrameTest, UiGoesToTheWorldOrToTheScreenInCanvasOrder) {
  // Two screen canvases: the one with the higher sorting order is drawn later, over the other.
  auto canvasWith = [&](int order, Color c) {
    GameObject* go = engine.scene.CreateObject("Canvas");
    go->AddComponent<Canvas>().sortingOrder = order;
    GameObject* img = engine.scene.CreateObject("Image", go);
    img->transform().SetPosition({540, 960, 0});
    img->AddComponent<Image>("square", Vector2{100, 100}).SetColor(c);
  };
  // The canvas of order 1 is created first on purpose: if the lists simply followed creation
  // order, red would come out ahead of blue and the checks below would fail.
  canvasWith(1, {1, 0, 0, 1});
  canvasWith(0, {0, 0, 1, 1});
  GameObject* price = engine.scene.CreateObject("Price");  // a label in the world
  price->transform().SetPosition({0, 1, 0});
  price->AddComponent<TextLabel>("25").fontSize = 0.8f;
  GameObject* stickGo = engine.scene.CreateObject("Joystick");
  auto& stick = stickGo->AddComponent<Joystick>();
  stickGo->AddComponent<JoystickRenderer>();
  engine.scene.CreateObject("View", stickGo);
  // The press is queued before the frame; Frame() runs the engine ahead of gathering, so the
  // joystick is already pressed when its quads are collected.
  engine.input.PointerDown({100, 100});

  const FrameLists& l = Frame();
  ASSERT_TRUE(stick.pressed());
  // Each quad is four vertices: one quad for each of the two images and four for the joystick, 24
  // in all. Vertices 0 to 3 are the blue image, 4 to 7 the red one, and the joystick starts at 8.
  ASSERT_EQ(l.screen.size(), 4u * (2 + 4));
  EXPECT_EQ(l.screen[0].color[2], 255) << "the canvas of order 0 first";
  EXPECT_EQ(l.screen[4].color[0], 255);
  EXPECT_FLOAT_EQ(l.screen[0].sw, 50) << "reference units scaled to the 540-pixel screen";
  EXPECT_EQ(l.screen[8].params[0], 3) << "the joystick comes last, over every canvas";
  EXPECT_EQ(l.world.size(), 4u * 2) << "two glyphs of the world label";

  // A joystick that is switched off is not drawn, though its renderer stays.
  stick.SetEnabled(false);
  EXPECT_EQ(Frame().screen.size(), 4u * 2);
  stick.SetEnabled(true);
  // No new press is sent; switching the component back on is enough for its four quads to return
  // in the next frame.
  EXPECT_EQ(Frame().screen.size(), 4u * (2 + 4));
}

TEST_F(FrameTest, ASteadyFrameOfGatheringAllocatesNothing) {
  auto wood = std::make_shared<Material>("wood", "lit", Color{0.7f, 0.5f, 0.3f, 1});
  GameObject* canvasGo = engine.scene.CreateObject("Canvas");
  canvasGo->AddComponent<Canvas>();
  GameObject* moneyGo = engine.scene.CreateObject("Money", canvasGo);
  auto& money = moneyGo->AddComponent<TextLabel>("0");
  std::vector<GameObject*> pool;
  // Six columns by five rows, using integer division for the row. Coin 13, for example, lies at x
  // = 1 - 2.5 = -1.5 and z = 2, and its box at z = -3, on the other side of the origin.
  for (int i = 0; i < 30; ++i) {
    // All in view of the camera above the origin.
    GameObject* coin = Thing("cylinder", wood, {static_cast<float>(i % 6) - 2.5f, 0, static_cast<float>(i / 6)});
    engine.scene.CreateObject("Label", coin)->AddComponent<TextLabel>("+5");
    pool.push_back(coin);
    Thing("rounded_box", wood, {static_cast<float>(i % 6) - 2.5f, 0, -1.0f - static_cast<float>(i / 6)});
  }
  auto& rain = engine.scene.CreateObject("Rain")->AddComponent<ParticleSystem>();
  rain.settings.rate = 200;
  rain.Play();
  // One frame of play with everything that changes in it. The measured loop runs all of it, so an
  // allocation in the label, the pool, the engine's frame or the gathering fails the test alike.
  auto step = [&](int i) {
    money.SetNumber(i * 7);                        // the counter ticks every frame
    // Coins with an even index are switched off and on by turns, since i and i + 30 differ by 2
    // modulo 4; odd ones stay on. The pattern repeats every 60 frames, so the warm-up goes through
    // it five times.
    pool[i % pool.size()]->SetActive(i % 4 != 0);  // pooled coins come and go
    rain.transform().SetPosition({static_cast<float>(i % 10), 3, 0});
    Frame();
  };
  // The warm-up lets buffers grow to their working size before anything is counted. The counter's
  // text reaches four digits at i = 143 (1001) and is still four digits long at i = 599 (4193), so
  // it does not grow during the measured frames.
  for (int i = 0; i < 300; ++i) step(i);
  test_support::AllocationCounter counter;
  for (int i = 300; i < 600; ++i) step(i);
  EXPECT_EQ(counter.count(), 0);
  // These two checks keep the zero above from being met by an empty frame. In the last step seven
  // coins are off, which leaves 23 coins and 30 boxes in the scene, well over 40.
  EXPECT_GT(gatherer.lists().particles.size(), 100u);
  EXPECT_GT(gatherer.lists().instances, 40);
}

}  // namespace

namespace {

// The batches holding a mesh's instances, any level of detail.
std::vector<const MeshBatch*> BatchesOf(const FrameLists& l, const char* mesh) {
  // Unlike Find, this ignores shader and blending and leaves empty batches out, so the size of the
  // result tells how many batches really hold the mesh. The pointers refer into the lists passed
  // in and last no longer than those do.
  std::vector<const MeshBatch*> out;
  for (const MeshBatch& b : l.batches)
    if (b.mesh == MeshRenderer::MeshId(mesh) && b.size() + b.hidden.size() > 0) out.push_back(&b);
  return out;
}

TEST_F(FrameTest, WhatTheCameraDoesNotSeeIsNotDrawnUnlessItsShadowMoves) {
  auto wood = std::make_shared<Material>("wood", "lit", Color{0.7f, 0.5f, 0.3f, 1});
  GameObject* seen = Thing("cube", wood, {0, 0, 0});
  Thing("cube", wood, {30, 0, 0});  // still: its shadow stays in the map, nothing draws it again
  GameObject* movingAway = Thing("cube", wood, {-30, 0, 0});
  Thing("sphere", wood, {0, 0, 40})->GetComponent<MeshRenderer>()->castShadow = false;
  const FrameLists* l = nullptr;
  // Runs kStillFrames + 2 frames, enough for the cubes that do not move to count as still.
  for (int f = 0; f <= ShadowCache::kStillFrames + 1; ++f) {
    // z goes 0, 1, 2, 0 and so on, so it differs from the frame before each time and this cube
    // never counts as still.
    movingAway->transform().SetPosition({-30, 0, static_cast<float>(f % 3)});
    l = &Frame();
  }
  std::vector<const MeshBatch*> cubes = BatchesOf(*l, "cube");
  ASSERT_EQ(cubes.size(), 1u);
  EXPECT_EQ(cubes[0]->size(), 1u) << "only the cube in view is drawn";
  // The cube in view still casts a shadow, but having stood still it is now listed in others
  // instead of casters, where new opaque cubes go.
  EXPECT_FLOAT_EQ(cubes[0]->others[0].m[12], seen->transform().position().x);
  ASSERT_EQ(cubes[0]->hidden.size(), 1u) << "the moving cube out of view is drawn into the shadow map only";
  EXPECT_FLOAT_EQ(cubes[0]->hidden[0].m[12], -30);
  EXPECT_TRUE(BatchesOf(*l, "sphere").empty()) << "nothing of a mesh out of view that casts no shadow";
  // The moving cube is counted as culled even though it is also in the hidden list for the shadow
  // map.
  EXPECT_EQ(l->culled, 3) << "the two cubes and the sphere out of view";
}

TEST_F(FrameTest, RoundMeshesSmallOnTheScreenHaveFewerTriangles) {
  auto leaf = std::make_shared<Material>("leaf", "lit", Color{0.3f, 0.7f, 0.3f, 1});
  struct Case {
    const char* mesh;
    float size;  // world units, seen from 10 units away on a 960-pixel-tall screen
    int lod;
  } cases[] = {
      {"sphere", 4.0f, 0},   {"sphere", 0.3f, 1},    {"sphere", 0.05f, 2},
      {"cylinder", 2.0f, 0}, {"cylinder", 0.05f, 2}, {"cube", 0.05f, 0},  // one level only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mesh) + " " + std::to_string(c.size));
    engine.scene.Clear();
    SetUp();
    Thing(c.mesh, leaf, {0, 0, 0})->transform().SetLocalScale({c.size, c.size, c.size});
    const FrameLists& l = Frame();
    std::vector<const MeshBatch*> b = BatchesOf(l, c.mesh);
    // The only object in the scene must land in a single batch; its level is then the one chosen
    // for that size.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]->lod, c.lod);
  }
}

TEST_F(FrameTest, TheGroundIsDrawnLastTheSmallerFirstAndHidesTheSky) {
  auto grass = std::make_shared<Material>("grass", "lit", Color{0.5f, 0.8f, 0.3f, 1});
  auto plane = [&](float size, float y, float x = 0) {
    GameObject* go = Thing("plane", grass, {x, y, 0});
    go->transform().SetLocalScale({size, 1, size});
    // Planes that cast no shadow are listed in others, which is where the drawing order is checked
    // below.
    go->GetComponent<MeshRenderer>()->castShadow = false;
  };
  // The larger plane is created first, so finding the smaller one ahead of it shows that the list
  // was sorted by size and not left in order of creation.
  plane(100, 0);     // reaching past the screen's edges
  plane(14, 0.01f);  // a meadow on it, drawn first
  Thing("cube", grass, {0, 1, 0});
  const FrameLists& l = Frame();
  std::vector<const MeshBatch*> planes = BatchesOf(l, "plane");
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_TRUE(planes[0]->backdrop);
  ASSERT_EQ(planes[0]->others.size(), 2u);
  // For an unrotated object, element 0 of the matrix is its x scale, which tells the two planes
  // apart.
  EXPECT_FLOAT_EQ(planes[0]->others[0].m[0], 14) << "the smaller first";
  EXPECT_FALSE(BatchesOf(l, "cube")[0]->backdrop);
  EXPECT_TRUE(l.skyHidden) << "the large plane fills the view";

  engine.scene.Clear();
  SetUp();
  plane(20, 0, 12);  // large, but off to one side
  const FrameLists& aside = Frame();
  ASSERT_FALSE(BatchesOf(aside, "plane").empty());
  EXPECT_TRUE(BatchesOf(aside, "plane")[0]->backdrop);
  EXPECT_FALSE(aside.skyHidden) << "beside it the sky shows";
}

}  // namespace

namespace {

TEST(MeshLibraryTest, EachLevelOfDetailHasFewerTrianglesAndTheSameSize) {
  for (const char* name : {"sphere", "cylinder", "cone", "capsule", "torus", "leaf", "crop"}) {
    SCOPED_TRACE(name);
    const MeshShape shape = ShapeOf(name);
    ASSERT_EQ(shape.lods, 3);
    std::size_t before = 0;
    for (int lod = 0; lod < shape.lods; ++lod) {
      MeshData d;
      ASSERT_TRUE(BuildMesh(name, d, lod));
      // The bounds start inside out, so the first vertex replaces both of them.
      Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (const MeshVertex& v : d.vertices) {
        lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
        hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
      }
      for (int a = 0; a < 3; ++a) {
        const float size = (&hi.x)[a] - (&lo.x)[a];
        // Coarser levels cut corners off the round outline, so each axis may differ by a quarter
        // of the full size: with a half extent of 0.5, the size may be 0.75 to 1.25.
        EXPECT_NEAR(size, shape.half[a] * 2, shape.half[a] * 2 * 0.25f) << "level " << lod << ", axis " << a;
      }
      if (lod > 0) {
        // Level 0 has nothing to be compared with; each later level must have strictly fewer
        // indices than the one just before it.
        EXPECT_LT(d.indices.size(), before) << "level " << lod;
      }
      before = d.indices.size();
    }
    MeshData none;
    EXPECT_FALSE(BuildMesh(name, none, shape.lods)) << "no level past the last";
  }
}

TEST(MeshLibraryTest, TheRoundedBoxKeepsItsSurfaceWithFewerTriangles) {
  // Its rounding takes the outer sixth of each side; inside that the faces are flat, so the box
  // needs no cuts there; its next level cuts the rounding flat. Every vertex lies on the rounded
  // box's surface, and every triangle faces out.
  const float r = 0.12f, h = 0.5f - r;
  struct Case {
    int lod;
    std::size_t triangles;
  } cases[] = {{0, 108}, {1, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lod);
    MeshData d;
    ASSERT_TRUE(BuildMesh("rounded_box", d, c.lod));
    EXPECT_EQ(d.indices.size() / 3, c.triangles);
    auto at = [&](std::uint16_t i) { return Vector3{d.vertices[i].px, d.vertices[i].py, d.vertices[i].pz}; };
    for (const MeshVertex& v : d.vertices) {
      Vector3 p{v.px, v.py, v.pz};
      // Clamping gives the point of the inner box nearest to the vertex, and a point on the
      // rounded surface is exactly r away from it. For (0.5, 0, 0) that point is (0.38, 0, 0), at
      // a distance of 0.12.
      Vector3 inner{Clamp(p.x, -h, h), Clamp(p.y, -h, h), Clamp(p.z, -h, h)};
      EXPECT_NEAR(Vector3::Distance(p, inner), r, 1e-4f);
    }
    for (std::size_t t = 0; t < d.indices.size(); t += 3) {
      Vector3 a = at(d.indices[t]), b = at(d.indices[t + 1]), e = at(d.indices[t + 2]);
      // The box is convex and centred on the origin, so an outward normal has a positive dot
      // product with the triangle's middle. The sum of the corners is three times that middle,
      // which leaves the sign unchanged. Reversed winding gives a negative value and a triangle
      // without area gives zero, so both fail.
      EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, e - a), a + b + e), 0) << "triangle " << t / 3;
    }
  }
}

}  // namespace
