// What the shipped farm's camera shows, computed as the renderer projects it, on an upright phone
// (390x844 CSS pixels at a device pixel ratio of 3, drawn into a buffer of at most 2 pixels per
// CSS pixel: 780x1688) and in the window (540x960): at the start the cloud, the flask, the first
// field, the workers zone and the barn are in view; no view shows more ground outside the fence
// than farm; world labels are at least 12 CSS pixels tall, stay on the screen and clear of the
// money counter, and their text fits the space kept for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "level/props.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/follow_camera.h"
#include "platform/render/gl/frame_gatherer.h"
#include "platform/render/image.h"
#include "platform/render/screen_clamp.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/storage/memory_preferences.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"
#include "workers/workers_zone_component.h"

using namespace platform;

namespace {

struct Screen {
  const char* name;
  int width, height;   // drawing buffer pixels
  float pixelsPerCss;  // drawing buffer pixels per CSS pixel
};
// The phone: 390x844 CSS pixels at ratio 3, its buffer capped at 2 pixels per CSS pixel.
constexpr Screen kPhone{"phone", 780, 1688, 2.0f};
constexpr Screen kWindow{"window", 540, 960, 1.0f};
constexpr Screen kScreens[] = {kPhone, kWindow};

const std::string& LevelPath() {
  static const std::string path = std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json";
  return path;
}

struct Farm {
  MemoryPreferences prefs;
  MemoryAnalytics analytics;
  RecordingHaptics haptics;
  std::unique_ptr<Engine> engine;
  level::Level assets;
  level::LevelData data;
  level::Farm farm;
  Screen screen;

  explicit Farm(Screen s) : screen(s) {
    Preferences::SetCurrent(&prefs);
    Analytics::SetCurrent(&analytics);
    Haptics::SetCurrent(&haptics);
    prefs.SetInt("Tutorial", 1);
    Random::Seed(1);
    engine = std::make_unique<Engine>();
    engine->input.SetScreenSize({static_cast<float>(s.width), static_cast<float>(s.height)});
    data = level::LoadLevelFile(LevelPath());
    farm = level::BuildFarm(engine->scene, assets, data);
    for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 60);
  }
  ~Farm() {
    engine.reset();
    Haptics::SetCurrent(nullptr);
    Analytics::SetCurrent(nullptr);
    Preferences::SetCurrent(nullptr);
  }
  Velbrook::GameData& game() { return *Velbrook::Bootstrap::Instance->GameData(); }
  gl::FrameView View() { return gl::MakeFrameView(Camera::main(), screen.width, screen.height); }
  // Puts the cloud at (x, z) and lets the camera settle there.
  void CloudAt(float x, float z) {
    Transform& t = farm.cloud->transform();
    t.SetPosition({x, t.position().y, z});
    if (auto* rig = Camera::main()->gameObject()->GetComponent<CameraRig>()) rig->SnapNext();
    engine->Frame(1.0f / 60);
  }
};

// A world point in drawing-buffer pixels (origin bottom left); w <= 0 behind the camera.
Vector2 Project(const gl::FrameView& v, Vector3 p, float* wOut = nullptr) {
  const gl::Mat4& m = v.viewProj;
  float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
  float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
  float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
  if (wOut) *wOut = w;
  return {(x / w + 1) * 0.5f * static_cast<float>(v.width), (y / w + 1) * 0.5f * static_cast<float>(v.height)};
}

bool OnScreen(const gl::FrameView& v, Vector3 p) {
  float w = 0;
  Vector2 s = Project(v, p, &w);
  return w > 0 && s.x >= 0 && s.x <= static_cast<float>(v.width) && s.y >= 0 && s.y <= static_cast<float>(v.height);
}

// The eight corners of a box around `centre` (half extents `h`, from the ground up to `top`).
std::vector<Vector3> Box(Vector3 centre, float hx, float hz, float top) {
  std::vector<Vector3> out;
  for (float y : {0.0f, top})
    for (float dx : {-hx, hx})
      for (float dz : {-hz, hz}) out.push_back({centre.x + dx, y, centre.z + dz});
  return out;
}

TEST(FramingTest, AtTheStartTheCloudFlaskFirstFieldWorkersZoneAndBarnAreInView) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s);
    const gl::FrameView v = farm.View();
    struct Thing {
      const char* what;
      std::vector<Vector3> points;
    };
    std::vector<Thing> things;
    const Vector3 cloud = farm.farm.cloud->transform().position();
    things.push_back({"the cloud", Box({cloud.x, 0, cloud.z}, 1.5f, 1.3f, cloud.y + 1.2f)});
    things.push_back({"the flask", Box(farm.game().WaterFlaskComponent->transform().position(), 1.5f, 1.5f, 3.6f)});
    things.push_back({"the workers zone", Box(farm.game().WorkersZoneComponent->transform().position(), 1.4f, 1.4f, 0.1f)});
    GameObject* barn = farm.engine->scene.FindObject("Barn");
    ASSERT_NE(barn, nullptr);
    things.push_back({"the barn", Box(barn->transform().position(), 2.15f, 1.75f, 3.6f)});
    Thing field{"the first field", {}};
    for (GardenBedComponent* bed : farm.game().GardenBedComponents)
      if (bed->gameObject()->parent() == farm.game().GardenBedComponents.front()->gameObject()->parent())
        for (Vector3 p : Box(bed->transform().position(), 0.92f, 0.92f, 1.0f)) field.points.push_back(p);
    ASSERT_FALSE(field.points.empty());
    things.push_back(field);
    for (const Thing& t : things)
      for (Vector3 p : t.points) EXPECT_TRUE(OnScreen(v, p)) << t.what << ": (" << p.x << ", " << p.y << ", " << p.z << ")";
  }
}

// Ground seen through a grid of screen points: inside the fence, outside it, or none (sky).
struct GroundCount {
  int farm = 0, empty = 0;
};
GroundCount CountGround(const gl::FrameView& v, const Camera& cam, const level::LevelData& data) {
  GroundCount c;
  const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  const float ty = std::tan(cam.fieldOfView * 0.5f * kDeg2Rad), tx = ty * aspect;
  for (int i = 0; i < 36; ++i)
    for (int j = 0; j < 72; ++j) {
      const float nx = -1 + (i + 0.5f) / 18, ny = -1 + (j + 0.5f) / 36;
      const Vector3 d = v.camFwd + v.camRight * (nx * tx) + v.camUp * (ny * ty);
      if (d.y >= -1e-4f) {
        ++c.empty;
        continue;
      }
      const float t = -v.camPos.y / d.y;
      const float x = v.camPos.x + d.x * t, z = v.camPos.z + d.z * t;
      const bool inside = x >= data.boundsMin.x && x <= data.boundsMax.x && z >= data.boundsMin.y && z <= data.boundsMax.y;
      ++(inside ? c.farm : c.empty);
    }
  return c;
}

TEST(FramingTest, NoViewShowsMoreGroundOutsideTheFenceThanFarm) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s);
    const level::LevelData& d = farm.data;
    int views = 0;
    for (float fx : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
      for (float fz : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const float x = d.boundsMin.x + 0.5f + (d.boundsMax.x - d.boundsMin.x - 1) * fx;
        const float z = d.boundsMin.y + 0.5f + (d.boundsMax.y - d.boundsMin.y - 1) * fz;
        farm.CloudAt(x, z);
        const GroundCount c = CountGround(farm.View(), *Camera::main(), d);
        EXPECT_LE(c.empty, c.farm) << "the cloud at (" << x << ", " << z << ")";
        // The cloud itself stays in view wherever it flies.
        EXPECT_TRUE(OnScreen(farm.View(), farm.farm.cloud->transform().position())) << "(" << x << ", " << z << ")";
        ++views;
      }
    EXPECT_EQ(views, 25);
  }
}

// The world labels that name prices and signs: those kept on the screen.
std::vector<TextLabel*> ClampedLabels(Farm& farm) {
  std::vector<TextLabel*> all, out;
  farm.engine->scene.FindObjectsOfType(all);
  for (TextLabel* l : all)
    if (l->screenClamp && !l->text().empty()) out.push_back(l);
  return out;
}

// A label's font size in CSS pixels as the camera shows it.
float CssHeight(const gl::FrameView& v, const TextLabel& l, const Screen& s) {
  const Vector3 p = l.transform().position();
  const float size = l.fontSize * l.transform().lossyScale().y;
  const float px = std::fabs(Project(v, p + v.camUp * size).y - Project(v, p).y);
  return px / s.pixelsPerCss;
}

TEST(FramingTest, SignsAndPricesAreAtLeastTwelveCssPixelsTall) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s);
    const level::LevelData& d = farm.data;
    float smallest = 1e9f, largest = 0;
    std::string smallestText;
    int measured = 0;
    // At the start, and with the cloud at the corners of the area the camera follows it in.
    const Vector2 places[] = {{farm.farm.cloud->transform().position().x, farm.farm.cloud->transform().position().z},
                              {d.boundsMin.x + 0.5f, d.boundsMin.y + 0.5f}, {d.boundsMax.x - 0.5f, d.boundsMin.y + 0.5f},
                              {d.boundsMin.x + 0.5f, d.boundsMax.y - 0.5f}, {d.boundsMax.x - 0.5f, d.boundsMax.y - 0.5f}};
    for (Vector2 at : places) {
      farm.CloudAt(at.x, at.y);
      const gl::FrameView v = farm.View();
      for (TextLabel* l : ClampedLabels(farm)) {
        if (!OnScreen(v, l->transform().position())) continue;
        const float h = CssHeight(v, *l, s);
        ++measured;
        if (h < smallest) smallest = h, smallestText = l->text();
        largest = std::max(largest, h);
        EXPECT_GE(h, 12.0f) << "\"" << l->text() << "\" with the cloud at (" << at.x << ", " << at.y << ")";
      }
    }
    EXPECT_GT(measured, 40) << "the beds' prices, the signs and the zones' labels";
    std::printf("[ %s ] world labels %.1f to %.1f CSS px tall (font size; the smallest: \"%s\")\n", s.name, smallest,
                largest, smallestText.c_str());
  }
}

TEST(FramingTest, LabelsKeptOnTheScreenStayInsideItAndClearOfTheMoneyCounter) {
  // The band kept free at the top covers the money counter's pill.
  {
    Farm farm(kPhone);
    GameObject* bar = farm.engine->scene.FindObject("TopBar");
    GameObject* pill = farm.engine->scene.FindObject("Pill");
    ASSERT_TRUE(bar && pill);
    const float bottom = -bar->GetComponent<UIAnchor>()->offset.y + pill->GetComponent<Image>()->size.y * 0.5f;
    EXPECT_GE(level::props::kHudTop, bottom) << "the counter reaches " << bottom << " reference units down";
  }
  gl::Atlas atlas{1024};
  gl::SpriteSheet sprites;
  sprites.Build(atlas);
  gl::TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.Load(atlas, &error)) << error;
  std::vector<gl::GlyphQuad> glyphs;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s);
    gl::FrameGatherer gatherer(sprites, text);
    gl::Lighting lighting;
    const level::LevelData& d = farm.data;
    const float top = static_cast<float>(s.height) - level::props::kHudTop * static_cast<float>(s.width) / 1080.0f;
    int slid = 0, kept = 0;
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fz : {0.0f, 0.5f, 1.0f}) {
        farm.CloudAt(d.boundsMin.x + 0.5f + (d.boundsMax.x - d.boundsMin.x - 1) * fx,
                     d.boundsMin.y + 0.5f + (d.boundsMax.y - d.boundsMin.y - 1) * fz);
        gatherer.Gather(farm.engine->scene, s.width, s.height, lighting, 0);
        const gl::FrameView v = farm.View();
        for (TextLabel* l : ClampedLabels(farm)) {
          if (!l->gameObject()->activeInHierarchy()) continue;
          const ScreenClamp& c = *l->screenClamp;
          const Vector3 centre = c.transform().position() + c.shift;
          float w = 0;
          const Vector2 at = Project(v, centre, &w);
          ASSERT_GT(w, 0);
          const float sx = std::fabs(Project(v, centre + v.camRight).x - at.x);
          const float sy = std::fabs(Project(v, centre + v.camUp).y - at.y);
          const float hx = c.size.x * 0.5f * sx, hy = c.size.y * 0.5f * sy;
          const bool off = at.x + hx <= 0 || at.x - hx >= s.width || at.y + hy <= 0 || at.y - hy >= s.height;
          if (off) continue;
          ++kept;
          if (c.shift.SqrLength() > 1e-8f) ++slid;
          EXPECT_GE(at.x - hx, -0.5f) << "\"" << l->text() << "\" cut at the left";
          EXPECT_LE(at.x + hx, s.width + 0.5f) << "\"" << l->text() << "\" cut at the right";
          EXPECT_GE(at.y - hy, -0.5f) << "\"" << l->text() << "\" cut at the bottom";
          EXPECT_LE(at.y + hy, top + 0.5f) << "\"" << l->text() << "\" under the money counter";
          // The text itself fits the rectangle kept on the screen.
          float width = 0, height = 0;
          text.Layout(l->text(), l->bold, 1, glyphs, &width, &height);
          EXPECT_LE(width * l->fontSize * l->transform().lossyScale().x, c.size.x) << "\"" << l->text() << "\"";
        }
      }
    EXPECT_GT(kept, 60);
    EXPECT_GT(slid, 0) << "some labels met an edge and were slid in";
  }
  // The longest sign a closed field can show fits its plank's rectangle too.
  {
    Farm farm(kPhone);
    int beds = 0;
    for (const auto& f : farm.data.fields) beds += static_cast<int>(f.beds.size());
    const std::string longest = "Buy " + std::to_string(beds) + " garden beds";
    float width = 0, height = 0;
    text.Layout(longest, true, 1, glyphs, &width, &height);
    for (TextLabel* l : ClampedLabels(farm))
      if (l->text().rfind("Buy ", 0) == 0) {
        EXPECT_LE((width + 2 * l->platePadding) * l->fontSize, l->screenClamp->size.x) << longest;
      }
  }
}

}  // namespace
