// What the shipped farm's camera shows, computed as the renderer projects it, on an upright phone
// (390x844 CSS pixels at a device pixel ratio of 3, drawn into a buffer of at most 2 pixels per
// CSS pixel: 780x1688) and in the window (540x960): at the start the cloud, the flask, the first
// field, the workers zone and the barn are in view; no view shows more ground outside the fence
// than farm, and the whole fence is on the screen with at most 8 % of its height empty above and
// below it; world labels are at least 12 CSS pixels tall, their digits at least 10 CSS pixels of
// ink, they stay on the screen, clear of the money counter and of one another (their widest
// texts), none hidden behind the barn or the flask, and their text fits the space kept for it;
// the tutorial's arrow lies beside the price it points at and its captions, on an opaque plate,
// clear of the arrow and of the prices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "garden/culture_garden.h"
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
#include "support/farm_on_screen.h"
#include "tutorial/buy_garden_bed_step.h"
#include "tutorial/buy_worker_step.h"
#include "tutorial/get_water_step.h"
#include "tutorial/tutorial_arrow.h"
#include "tutorial/tutorial_text.h"
#include "tutorial/water_gardeb_bed_step.h"
#include "waterworkers/water_worker_zone.h"
#include "workers/workers_zone_component.h"

using namespace platform;

namespace {

using namespace farm_on_screen;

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
    things.push_back(
        {"the workers zone", Box(farm.game().WorkersZoneComponent->transform().position(), 1.4f, 1.4f, 0.1f)});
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
      for (Vector3 p : t.points)
        EXPECT_TRUE(OnScreen(v, p)) << t.what << ": (" << p.x << ", " << p.y << ", " << p.z << ")";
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
      const bool inside =
          x >= data.boundsMin.x && x <= data.boundsMax.x && z >= data.boundsMin.y && z <= data.boundsMax.y;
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
                              {d.boundsMin.x + 0.5f, d.boundsMin.y + 0.5f},
                              {d.boundsMax.x - 0.5f, d.boundsMin.y + 0.5f},
                              {d.boundsMin.x + 0.5f, d.boundsMax.y - 0.5f},
                              {d.boundsMax.x - 0.5f, d.boundsMax.y - 0.5f}};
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
  int slidAnywhere = 0;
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
    slidAnywhere += slid;
    std::printf("[ %s ] %d of %d labels in view slid in from an edge\n", s.name, slid, kept);
  }
  // The window frames every label well inside; on the phone some meet the band kept for the counter.
  EXPECT_GT(slidAnywhere, 0) << "some labels met an edge and were slid in";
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

std::string Describe(const Rect& r) {
  char line[96];
  std::snprintf(line, sizeof line, "(%.0f, %.0f)-(%.0f, %.0f)", r.x0, r.y0, r.x1, r.y1);
  return line;
}

// Where the cloud is put to look at the views: the corners and the middle of the camera area, and
// a grid over the whole fenced farm (the camera holds its view over the area wherever the cloud
// flies).
std::vector<Vector2> CloudPlaces(const level::LevelData& d) {
  std::vector<Vector2> out;
  const Vector2 mn = d.cloud.hasCameraArea ? d.cloud.cameraAreaMin : Vector2{d.cloud.position.x, d.cloud.position.z};
  const Vector2 mx = d.cloud.hasCameraArea ? d.cloud.cameraAreaMax : mn;
  for (float fx : {0.0f, 0.5f, 1.0f})
    for (float fz : {0.0f, 0.5f, 1.0f}) out.push_back({mn.x + (mx.x - mn.x) * fx, mn.y + (mx.y - mn.y) * fz});
  for (float fx : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    for (float fz : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
      out.push_back({d.boundsMin.x + 0.5f + (d.boundsMax.x - d.boundsMin.x - 1) * fx,
                     d.boundsMin.y + 0.5f + (d.boundsMax.y - d.boundsMin.y - 1) * fz});
  return out;
}

TEST(FramingTest, TheWholeFenceIsOnTheScreenWithAtMostEightPercentOfItsHeightEmptyAboveAndBelow) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s);
    const level::LevelData& d = farm.data;
    // The fence: its posts (0.9 high) every half unit along the four sides.
    std::vector<Vector3> fence;
    for (float t = 0; t <= 1.0001f; t += 0.5f / (d.boundsMax.x - d.boundsMin.x))
      for (float z : {d.boundsMin.y, d.boundsMax.y})
        for (float y : {0.0f, 0.9f}) fence.push_back({d.boundsMin.x + (d.boundsMax.x - d.boundsMin.x) * t, y, z});
    for (float t = 0; t <= 1.0001f; t += 0.5f / (d.boundsMax.y - d.boundsMin.y))
      for (float x : {d.boundsMin.x, d.boundsMax.x})
        for (float y : {0.0f, 0.9f}) fence.push_back({x, y, d.boundsMin.y + (d.boundsMax.y - d.boundsMin.y) * t});
    float worstBelow = 0, worstAbove = 0;
    for (Vector2 at : CloudPlaces(d)) {
      farm.CloudAt(at.x, at.y);
      const gl::FrameView v = farm.View();
      float low = 1e9f, high = -1e9f;
      for (Vector3 p : fence) {
        EXPECT_TRUE(OnScreen(v, p)) << "the fence at (" << p.x << ", " << p.y << ", " << p.z << ") with the cloud at ("
                                    << at.x << ", " << at.y << ")";
        const float y = Project(v, p).y;
        low = std::min(low, y);
        high = std::max(high, y);
      }
      const float below = low / static_cast<float>(s.height), above = 1 - high / static_cast<float>(s.height);
      EXPECT_LE(below, 0.08f) << "empty below the farm with the cloud at (" << at.x << ", " << at.y << ")";
      EXPECT_LE(above, 0.08f) << "empty above the farm with the cloud at (" << at.x << ", " << at.y << ")";
      worstBelow = std::max(worstBelow, below);
      worstAbove = std::max(worstAbove, above);
    }
    std::printf("[ %s ] the whole fence in view; empty at most %.1f %% below it and %.1f %% above it\n", s.name,
                worstBelow * 100, worstAbove * 100);
    // A full cloud pulls the view back (by 1.2): the whole fence stays in view, the empty bands
    // grow while the cloud is full.
    farm.farm.cloud->AddWaterAmount(1);
    farm.CloudAt(d.cloud.position.x, d.cloud.position.z);
    for (int i = 0; i < 60; ++i) farm.engine->Frame(1.0f / 60);  // the scale tweens and the camera settle
    farm.CloudAt(d.cloud.position.x, d.cloud.position.z);
    const gl::FrameView full = farm.View();
    float low = 1e9f, high = -1e9f;
    for (Vector3 p : fence) {
      EXPECT_TRUE(OnScreen(full, p)) << "a full cloud: the fence at (" << p.x << ", " << p.y << ", " << p.z << ")";
      low = std::min(low, Project(full, p).y);
      high = std::max(high, Project(full, p).y);
    }
    std::printf("[ %s ] with a full cloud: empty %.1f %% below the fence and %.1f %% above it\n", s.name,
                low / static_cast<float>(s.height) * 100, (1 - high / static_cast<float>(s.height)) * 100);
  }
}

// The height of the digits' ink in font sizes: the glyph quads' extent less the reach of the
// distance field on either side.
float DigitInk(const gl::TextRenderer& text) {
  std::vector<gl::GlyphQuad> quads;
  const int n = text.Layout("0123456789", true, 1, quads);
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < n; ++i) {
    low = std::min(low, quads[static_cast<std::size_t>(i)].y0);
    high = std::max(high, quads[static_cast<std::size_t>(i)].y1);
  }
  return high - low - 2.0f * gl::TextRenderer::kPadding / gl::TextRenderer::kBakeSize;
}

// A world label's text as the camera shows it: its rectangle on the screen (drawing-buffer
// pixels) and its pixels per font size.
struct OnScreenText {
  Rect box;
  float pixelsPerFont;
};
OnScreenText Shown(const gl::FrameView& v, const TextLabel& l, const gl::TextRenderer& text) {
  std::vector<gl::GlyphQuad> quads;
  float width = 0, height = 0;
  text.Layout(l.text(), l.bold, 1, quads, &width, &height);
  const float f = l.fontSize * std::fabs(l.transform().lossyScale().y);
  Vector3 centre = l.transform().position();
  if (l.screenClamp) centre += l.screenClamp->shift;
  const Vector2 at = Project(v, centre);
  const float perUnit = std::fabs(Project(v, centre + v.camUp).y - at.y);
  const float pad = l.plateColor.a > 0 ? l.platePadding : 0;
  const float hw = (width / 2 + pad) * f * perUnit, hh = (height / 2 + pad) * f * perUnit;
  // The block is centred on the label's place, a line about its baseline's drop below it.
  return {{at.x - hw, at.y - hh, at.x + hw, at.y + hh}, f * perUnit};
}

// The farm with every field open and every bed for sale showing the dearest price its field can
// ask (its widest number), every water worker zone showing all its views; `prices` gets the beds'
// labels by bed.
void EveryLabelOut(Farm& farm, std::vector<TextLabel*>* prices) {
  Velbrook::PlayerData& player = *Velbrook::Bootstrap::Instance->PlayerData();
  player.totalBoughtGardens = 10000;
  std::vector<CultureGarden*> fields;
  farm.engine->scene.FindObjectsOfType(fields, true);
  for (CultureGarden* f : fields) {
    f->UpdateBoughtGardens(true);
    int dearest = f->cost;
    for (std::size_t i = 1; i < f->gardenBeds.size(); ++i)
      dearest = static_cast<int>(static_cast<float>(dearest) * farm.data.costFactor);
    for (GardenBedComponent* bed : f->gardenBeds) {
      bed->PriceText->SetText(std::to_string(dearest));
      if (prices) prices->push_back(bed->PriceText);
    }
  }
  std::vector<WaterWorkerZone*> zones;
  farm.engine->scene.FindObjectsOfType(zones, true);
  for (WaterWorkerZone* z : zones)
    for (GameObject* view : {z->globalView, z->closedView, z->buyView, z->upgradeView}) view->SetActive(true);
  farm.engine->Frame(1.0f / 60);
}

struct Fonts {
  gl::Atlas atlas{1024};
  gl::SpriteSheet sprites;
  gl::TextRenderer text;
  Fonts() {
    sprites.Build(atlas);
    std::string error;
    EXPECT_TRUE(text.Load(atlas, &error)) << error;
  }
};

TEST(FramingTest, EveryPriceSignAndCaptionShowsItsDigitsAtLeastTenCssPixelsOfInkTall) {
  Fonts fonts;
  const float ink = DigitInk(fonts.text);
  EXPECT_NEAR(ink, 0.63f, 0.05f) << "DejaVu Sans Bold's digits: 0.73 of an em, an em 1/1.164 of the font size";
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    float smallest = 1e9f, largest = 0;
    std::string smallestText;
    int measured = 0;
    auto measure = [&](const gl::FrameView& v, const TextLabel& l, const std::string& where) {
      const float css = Shown(v, l, fonts.text).pixelsPerFont * ink / s.pixelsPerCss;
      ++measured;
      if (css < smallest) smallest = css, smallestText = l.text();
      largest = std::max(largest, css);
      EXPECT_GE(css, 10.0f) << "\"" << l.text() << "\" " << where;
    };
    for (int state = 0; state < 2; ++state) {
      Farm farm(s);
      if (state == 1) EveryLabelOut(farm, nullptr);
      gl::FrameGatherer gatherer(fonts.sprites, fonts.text);
      gl::Lighting lighting;
      for (Vector2 at : CloudPlaces(farm.data)) {
        farm.CloudAt(at.x, at.y);
        gatherer.Gather(farm.engine->scene, s.width, s.height, lighting, 0);
        const gl::FrameView v = farm.View();
        for (TextLabel* l : ClampedLabels(farm))
          if (l->gameObject()->activeInHierarchy()) measure(v, *l, state ? "(every field open)" : "(at the start)");
      }
      if (state == 0) {
        // The tutorial's captions at each of their places, at full size.
        TutorialText* captionText = farm.engine->scene.FindObjectOfType<TutorialText>(true);
        ASSERT_NE(captionText, nullptr);
        GameObject* caption = captionText->gameObject();
        TextLabel* label = caption->GetComponentInChildren<TextLabel>(true);
        const char* texts[] = {BuyGardenBedStep::text, GetWaterStep::text, WaterGardebBedStep::text,
                               BuyWorkerStep::text};
        const gl::FrameView v = farm.View();
        for (std::size_t i = 0; i < 4 && i < farm.data.tutorial.textPositions.size(); ++i) {
          caption->transform().SetPosition(farm.data.tutorial.textPositions[i]);
          caption->transform().SetLocalScale(Vector3{1, 1, 1} * TutorialArrow::kCaptionScale);
          label->SetText(TutorialText::Lines(texts[i], caption->GetComponent<TutorialText>()->maxLineLength));
          measure(v, *label, "(a tutorial caption)");
        }
      }
    }
    EXPECT_GT(measured, 100);
    std::printf("[ %s ] digits of world labels %.1f to %.1f CSS px of ink (the smallest: \"%s\")\n", s.name, smallest,
                largest, smallestText.c_str());
    // While the cloud is full the view is pulled back and the labels show smaller: measured, not held.
    {
      Farm farm(s);
      farm.farm.cloud->AddWaterAmount(1);
      for (int i = 0; i < 60; ++i) farm.engine->Frame(1.0f / 60);
      farm.CloudAt(farm.data.cloud.position.x, farm.data.cloud.position.z);
      const gl::FrameView v = farm.View();
      float least = 1e9f;
      for (TextLabel* l : ClampedLabels(farm))
        if (l->gameObject()->activeInHierarchy())
          least = std::min(least, Shown(v, *l, fonts.text).pixelsPerFont * ink / s.pixelsPerCss);
      std::printf("[ %s ] with a full cloud the smallest digits show %.1f CSS px of ink\n", s.name, least);
    }
  }
}

TEST(FramingTest, NeighbouringLabelsAtTheirWidestStayClearOfOneAnother) {
  Fonts fonts;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    for (int state = 0; state < 2; ++state) {
      Farm farm(s);
      if (state == 1) EveryLabelOut(farm, nullptr);
      gl::FrameGatherer gatherer(fonts.sprites, fonts.text);
      gl::Lighting lighting;
      gatherer.Gather(farm.engine->scene, s.width, s.height, lighting, 0);
      const gl::FrameView v = farm.View();
      struct Shown_ {
        const TextLabel* label;
        Rect box;
      };
      std::vector<Shown_> shown;
      for (TextLabel* l : ClampedLabels(farm))
        if (l->gameObject()->activeInHierarchy()) shown.push_back({l, Shown(v, *l, fonts.text).box});
      int pairs = 0;
      for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          if (shown[i].label->screenClamp == shown[j].label->screenClamp) continue;  // lines of one group
          // A water worker zone shows one of its views at a time.
          if (shown[i].label->gameObject()->GetComponentInParent<WaterWorkerZone>() &&
              shown[i].label->gameObject()->GetComponentInParent<WaterWorkerZone>() ==
                  shown[j].label->gameObject()->GetComponentInParent<WaterWorkerZone>())
            continue;
          ++pairs;
          EXPECT_FALSE(shown[i].box.Overlaps(shown[j].box))
              << "\"" << shown[i].label->text() << "\" " << Describe(shown[i].box) << " and \""
              << shown[j].label->text() << "\" " << Describe(shown[j].box) << (state ? " (every field open)" : "");
        }
      EXPECT_GT(pairs, state ? 500 : 40);
    }
  }
}

// Whether the segment from `from` to `to` passes through the box [lo, hi] before it ends.
bool Blocked(Vector3 from, Vector3 to, Vector3 lo, Vector3 hi) {
  float t0 = 0, t1 = 0.999f;
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, l[3] = {lo.x, lo.y, lo.z},
              h[3] = {hi.x, hi.y, hi.z};
  for (int k = 0; k < 3; ++k) {
    const float d = b[k] - a[k];
    if (std::fabs(d) < 1e-6f) {
      if (a[k] < l[k] || a[k] > h[k]) return false;
      continue;
    }
    float u = (l[k] - a[k]) / d, w = (h[k] - a[k]) / d;
    if (u > w) std::swap(u, w);
    t0 = std::max(t0, u);
    t1 = std::min(t1, w);
    if (t0 > t1) return false;
  }
  return true;
}

TEST(FramingTest, NoZoneSignOrPriceIsHiddenBehindTheBarnOrTheFlask) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s);
    EveryLabelOut(farm, nullptr);
    const gl::FrameView v = farm.View();
    // The tall things on the farm: the barn with its roof, the flask.
    struct Box {
      const char* what;
      Vector3 lo, hi;
    };
    const Vector3 barn = farm.engine->scene.FindObject("Barn")->transform().position();
    const Vector3 flask = farm.game().WaterFlaskComponent->transform().position();
    const Box tall[] = {{"the barn", barn + Vector3{-2.2f, 0, -1.9f}, barn + Vector3{2.2f, 4.0f, 1.9f}},
                        {"the flask", flask + Vector3{-0.7f, 0, -0.7f}, flask + Vector3{0.7f, 2.6f, 0.7f}}};
    struct Thing {
      std::string what;
      Vector3 at;
    };
    std::vector<Thing> things;
    // Every zone's pad, its middle and its rim.
    std::vector<std::pair<std::string, Vector3>> zones = {
        {"the workers zone", farm.game().WorkersZoneComponent->transform().position()},
        {"the money at the barn", farm.engine->scene.FindObject("MoneyBarn")->transform().position()}};
    if (GameObject* z = farm.engine->scene.FindObject("CloudUpgradeZone"))
      zones.push_back({"the cloud level zone", z->transform().position()});
    std::vector<WaterWorkerZone*> waterZones;
    farm.engine->scene.FindObjectsOfType(waterZones, true);
    for (WaterWorkerZone* z : waterZones)
      zones.push_back({"water worker zone " + std::to_string(z->index), z->transform().position()});
    for (auto& [what, at] : zones)
      for (Vector3 d :
           {Vector3{0, 0, 0}, Vector3{1.1f, 0, 0}, Vector3{-1.1f, 0, 0}, Vector3{0, 0, 1.1f}, Vector3{0, 0, -1.1f}})
        things.push_back({what, at + d + Vector3{0, 0.1f, 0}});
    // Every sign, price and zone label: its text's middle.
    for (TextLabel* l : ClampedLabels(farm))
      if (l->gameObject()->activeInHierarchy()) things.push_back({"\"" + l->text() + "\"", l->transform().position()});
    for (std::size_t i = 0; i < farm.data.tutorial.textPositions.size(); ++i)
      things.push_back({"tutorial caption " + std::to_string(i), farm.data.tutorial.textPositions[i]});
    for (const Thing& t : things)
      for (const Box& b : tall) EXPECT_FALSE(Blocked(v.camPos, t.at, b.lo, b.hi)) << t.what << " behind " << b.what;
    EXPECT_GT(things.size(), 60u);
  }
}

TEST(FramingTest, TheTutorialArrowLiesBesideThePriceItPointsAtAndItsCaptionsAreClearAndPlated) {
  Fonts fonts;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Farm farm(s, /*tutorialDone=*/false);
    const gl::FrameView v = farm.View();
    GameObject* path = farm.engine->scene.FindObject("ArrowPath");
    TutorialText* captionText = farm.engine->scene.FindObjectOfType<TutorialText>(true);
    ASSERT_TRUE(path && captionText);
    GameObject* caption = captionText->gameObject();
    TextLabel* label = caption->GetComponentInChildren<TextLabel>(true);
    // Cream on a dark, opaque plate: the contrast holds whatever lies behind.
    auto luminance = [](Color c) {
      auto lin = [](float u) { return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f); };
      return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    EXPECT_GE(label->plateColor.a, 1.0f);
    const float contrast = (luminance(label->color()) + 0.05f) / (luminance(label->plateColor) + 0.05f);
    EXPECT_GE(contrast, 4.5f);
    // The prices of the first field's beds, where steps 1 and 3 point.
    std::vector<Rect> prices;
    std::vector<Vector3> beds;
    for (GardenBedComponent* bed : farm.game().GardenBedComponents)
      if (bed->gameObject()->activeInHierarchy() && bed->PriceText->gameObject()->activeInHierarchy()) {
        prices.push_back(Shown(v, *bed->PriceText, fonts.text).box);
        beds.push_back(bed->transform().position());
      }
    ASSERT_EQ(prices.size(), 6u);
    const char* texts[] = {BuyGardenBedStep::text, GetWaterStep::text, WaterGardebBedStep::text, BuyWorkerStep::text};
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE("place " + std::to_string(i));
      const Transform& place = path->children()[i]->transform();
      // The arrow as it is built, along the place's +x from its tip: the head's cone widening to
      // 0.73 at 0.9, then the shaft 0.31 around to 2.0; in slices along it, at rest and at the
      // bob's end (0.6 nearer the target).
      const Vector3 x = place.rotation() * Vector3{1, 0, 0}, y = place.rotation() * Vector3{0, 1, 0},
                    z = place.rotation() * Vector3{0, 0, 1};
      std::vector<Rect> arrow;
      for (float bob : {0.0f, TutorialArrow::kBobX})
        for (float t = 0.05f; t <= 2.0f; t += 0.1f) {
          const float r = t < 0.9f ? 0.725f * t / 0.9f : 0.31f;
          Rect slice{1e9f, 1e9f, -1e9f, -1e9f};
          for (float a : {-r, r})
            for (float b : {-r, r}) {
              const Vector2 p = Project(v, place.position() + x * (t + bob) + y * a + z * b);
              slice = slice.Union({p.x, p.y, p.x, p.y});
            }
          arrow.push_back(slice);
        }
      caption->transform().SetPosition(farm.data.tutorial.textPositions[i]);
      caption->transform().SetLocalScale(Vector3{1, 1, 1} * TutorialArrow::kCaptionScale);
      label->SetText(TutorialText::Lines(texts[i], caption->GetComponent<TutorialText>()->maxLineLength));
      const Rect text = Shown(v, *label, fonts.text).box;
      for (const Rect& slice : arrow) {
        EXPECT_FALSE(text.Overlaps(slice)) << "the caption " << Describe(text) << " over its arrow " << Describe(slice);
        for (std::size_t b = 0; b < prices.size(); ++b)
          EXPECT_FALSE(slice.Overlaps(prices[b]))
              << "the arrow over the price of the bed at (" << beds[b].x << ", " << beds[b].z << ")";
      }
      for (std::size_t b = 0; b < prices.size(); ++b)
        EXPECT_FALSE(text.Overlaps(prices[b]))
            << "the caption over the price of the bed at (" << beds[b].x << ", " << beds[b].z << ")";
    }
  }
}

}  // namespace
