// The renderer's front end on the shipped farm, played by the autopilot, without a window: the
// draw order always matches a walk of the scene, and gathering a steady frame allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "framework/bootstrap/bootstrap.h"
#include "garden/garden_bed_component.h"
#include "level/farm_builder.h"
#include "level/props.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/gl/frame_gatherer.h"
#include "platform/render/image.h"
#include "platform/render/joystick_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "platform/storage/memory_preferences.h"
#include "support/alloc_counter.h"
#include "waterworkers/water_worker_zone.h"

using namespace platform;

namespace {

// The farm, run as a game would run it. The services are declared before the engine and installed
// as globals by address, so they exist before anything in the engine can use them and are
// destroyed after it.
struct FarmRun {
  MemoryPreferences prefs;
  MemoryAnalytics analytics;
  RecordingHaptics haptics;
  std::unique_ptr<Engine> engine;
  level::Level assets;
  level::Farm farm;

  FarmRun() {
    Preferences::SetCurrent(&prefs);
    Analytics::SetCurrent(&analytics);
    Haptics::SetCurrent(&haptics);
    prefs.SetInt("Tutorial", 1);
    // A fixed seed, set before the engine and the farm are built, so that each run draws the same
    // random numbers.
    Random::Seed(5);
    engine = std::make_unique<Engine>();
    engine->SetDrawn(true);  // as in a window
    engine->input.SetScreenSize({540, 960});
    farm = level::BuildFarm(engine->scene, assets,
                            level::LoadLevelFile(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json"));
    // The autopilot steers through the farm's own joystick, so it can be added only once BuildFarm
    // has filled in `farm`.
    engine->scene.CreateObject("Autopilot")->AddComponent<app::Autopilot>(farm.spine.joystick);
  }
  ~FarmRun() {
    // The engine goes first, while the services are still installed, since objects may use them as
    // they are torn down. The globals are then cleared so that they don't point at this run's
    // members once those are gone.
    engine.reset();
    Haptics::SetCurrent(nullptr);
    Analytics::SetCurrent(nullptr);
    Preferences::SetCurrent(nullptr);
  }
};

// Sprites and glyphs share one atlas, declared first so that it outlives both. A failed font load
// is reported with ADD_FAILURE because gtest's ASSERT macros return from the function and can't be
// used in a constructor.
struct UiArt {
  gl::Atlas atlas{1024};
  gl::SpriteSheet sprites;
  gl::TextRenderer text;
  UiArt() {
    sprites.Build(atlas);
    std::string error;
    if (!text.Load(atlas, &error)) ADD_FAILURE() << "the UI font: " << error;
  }
};

// The drawables a walk of the scene meets, as a renderer that searched it each frame would.
void Walk(const GameObject& go, std::vector<const Component*>& out) {
  if (!go.activeInHierarchy()) return;
  for (const auto& up : go.components()) {
    const Component* c = up.get();
    if (c->enabled() &&
        (dynamic_cast<const MeshRenderer*>(c) || dynamic_cast<const ParticleSystem*>(c) ||
         dynamic_cast<const Graphic*>(c) || dynamic_cast<const Slider*>(c) || dynamic_cast<const Button*>(c) ||
         dynamic_cast<const JoystickRenderer*>(c) || dynamic_cast<const Canvas*>(c)))
      out.push_back(c);
  }
  for (const GameObject* ch : go.children()) Walk(*ch, out);
}

// The ink of an image or label under a group of camera-facing parts, in world units along the
// camera's right and up from the group's place.
struct PartBox {
  std::string name;
  float left, right, bottom, top;
};

// The boxes of the images and labels under `group`, laid out with the game's font. A label shows
// `shown` when it is given, else its own text ("999" while it has none).
std::vector<PartBox> PartBoxes(const GameObject& group, Vector3 right, Vector3 up, const gl::TextRenderer& text,
                               const char* shown = nullptr) {
  const float pad = static_cast<float>(gl::TextRenderer::kPadding) / gl::TextRenderer::kBakeSize;
  std::vector<PartBox> out;
  const Vector3 origin = group.transform().position();
  for (const GameObject* part : group.children()) {
    const Vector3 d = part->transform().position() - origin;
    const float x = Vector3::Dot(d, right), y = Vector3::Dot(d, up);
    if (const auto* image = part->GetComponent<Image>()) {
      out.push_back(
          {part->name, x - image->size.x / 2, x + image->size.x / 2, y - image->size.y / 2, y + image->size.y / 2});
    } else if (const auto* label = part->GetComponent<TextLabel>()) {
      const std::string line = shown ? shown : label->text().empty() ? "999" : label->text();
      std::vector<gl::GlyphQuad> quads;
      float width = 0;
      text.Layout(line, label->bold, 1, quads, &width);
      float bottom = 1e9f, top = -1e9f;
      for (const gl::GlyphQuad& q : quads) bottom = std::min(bottom, q.y0 + pad), top = std::max(top, q.y1 - pad);
      const float fs = label->fontSize, w = width * fs, drop = gl::TextRenderer::kBaselineDrop;
      const float from = label->align == TextLabel::Align::Left    ? x
                         : label->align == TextLabel::Align::Right ? x - w
                                                                   : x - w / 2;
      out.push_back(
          {part->name + " \"" + line + "\"", from, from + w, y + (bottom - drop) * fs, y + (top - drop) * fs});
    }
  }
  return out;
}

TEST(FarmFrameTest, TheDrawOrderMatchesAWalkOfTheSceneThroughAWholeRun) {
  FarmRun run;
  std::vector<const Component*> walked, registered;
  unsigned frames = 0, mismatches = 0, firstMismatch = 0;
  unsigned rebuildsBefore = run.engine->drawables.rebuilds();
  // 90 seconds of play at 60 frames a second, 5400 frames.
  for (int i = 0; i < 90 * 60; ++i) {
    run.engine->Frame(1.0f / 60);
    walked.clear();
    registered.clear();
    for (const GameObject* r : run.engine->scene.roots()) Walk(*r, walked);
    for (const DrawEntry& e : run.engine->drawables.InDrawOrder())
      if (e.component && e.object->activeInHierarchy()) registered.push_back(e.component);
    ++frames;
    // Counts the frames that differ instead of failing on each of them. The increment after the
    // comparison lets just the first one set `firstMismatch`, and `frames` has already been
    // raised, so that number counts from 1.
    if (walked != registered && mismatches++ == 0) firstMismatch = frames;
  }
  EXPECT_EQ(mismatches, 0u) << "the first at frame " << firstMismatch;
  // The lists of the last frame. Without a lower bound two empty lists would match as well.
  EXPECT_GT(walked.size(), 200u);
  EXPECT_GE(Velbrook::Bootstrap::Instance->PlayerData()->totalBoughtGardens, 3) << "a farm that has grown";
  unsigned rebuilds = run.engine->drawables.rebuilds() - rebuildsBefore;
  EXPECT_GT(rebuilds, 10u) << "pools, purchases and crop blocks changed the order";
  // At most 2699 rebuilds in the 5400 frames.
  EXPECT_LT(rebuilds, frames / 2) << "most frames kept it";
}

TEST(FarmFrameTest, GatheringASteadyFrameOfTheFarmAllocatesNothing) {
  FarmRun run;
  UiArt ui;
  gl::FrameGatherer gatherer(ui.sprites, ui.text);
  gl::Lighting lighting;
  auto frame = [&] {
    run.engine->Frame(1.0f / 60);
    return gatherer.Gather(run.engine->scene, 540, 960, lighting, 2048).instances;
  };
  // Every pool and list grown, and the crops of the first two fields grown once (a mesh drawn for
  // the first time starts its batch): the carrots' first crop comes at about a minute and a half.
  for (int i = 0; i < 120 * 60; ++i) frame();
  ASSERT_GE(Velbrook::Bootstrap::Instance->PlayerData()->totalBoughtGardens, 1);
  long allocations = 0;
  int allocatingFrames = 0;
  std::size_t mostParticles = 0, mostScreenVertices = 0;
  for (int i = 0; i < 1200; ++i) {
    run.engine->Frame(1.0f / 60);
    test_support::AllocationCounter counter;
    const gl::FrameLists& lists = gatherer.Gather(run.engine->scene, 540, 960, lighting, 2048);
    if (counter.count() > 0 && allocatingFrames++ == 0) allocations = counter.count();
    mostParticles = std::max(mostParticles, lists.particles.size());
    mostScreenVertices = std::max(mostScreenVertices, lists.screen.size());
    EXPECT_GT(lists.instances + lists.culled, 300);
  }
  EXPECT_EQ(allocatingFrames, 0) << "frames whose gathering allocated (the first " << allocations << " times)";
  EXPECT_GT(mostParticles, 0u) << "rain, sparkles or coins";
  EXPECT_GT(mostScreenVertices, 40u) << "the money bar and its counter";
}

// The shipped farm's joystick is drawn: where the finger presses, its base and knob (four
// shapes of four corners each) come over the screen's UI, and they go when the finger lifts.
TEST(FarmFrameTest, TheJoystickIsDrawnWhileTheFingerIsDown) {
  FarmRun run;
  run.engine->scene.FindObjectOfType<app::Autopilot>()->gameObject()->SetActive(false);  // the finger steers
  UiArt ui;
  gl::FrameGatherer gatherer(ui.sprites, ui.text);
  gl::Lighting lighting;
  auto screenVertices = [&] {
    run.engine->Frame(1.0f / 60);
    return gatherer.Gather(run.engine->scene, 540, 960, lighting, 2048).screen.size();
  };
  for (int i = 0; i < 30; ++i) screenVertices();
  const std::size_t up = screenVertices();
  run.engine->input.PointerDown({270, 300});
  const std::size_t down = screenVertices();
  ASSERT_TRUE(run.farm.spine.joystick->pressed());
  EXPECT_EQ(down, up + 4 * 4);
  run.engine->input.PointerUp({270, 300});
  EXPECT_EQ(screenVertices(), up);
}

// The price tags of beds side by side in a row, laid out with the game's font: even at a
// five-digit price a tag is narrower than the beds are apart, so the prices of a row never run
// into each other (on one line with both icons a four-digit price was wider than that).
TEST(FarmFrameTest, ThePriceTagsOfARowStayApartAtFiveDigitPrices) {
  FarmRun run;
  UiArt ui;
  run.engine->Frame(1.0f / 60);
  const auto& beds = Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents;
  ASSERT_GT(beds.size(), 20u);
  // The tag's extent along the row (the camera's right: it looks along the rows), from the middle
  // of the bed.
  const Vector3 right = run.farm.spine.camera->transform().rotation() * Vector3{1, 0, 0};
  const Vector3 up = run.farm.spine.camera->transform().rotation() * Vector3{0, 1, 0};
  auto extent = [&](const GardenBedComponent& bed, float& from, float& to) {
    from = 1e9f, to = -1e9f;
    for (const PartBox& box : PartBoxes(*bed.PriceText->gameObject()->parent(), right, up, ui.text, "99999"))
      from = std::min(from, box.left), to = std::max(to, box.right);
  };
  int pairs = 0;
  for (const GardenBedComponent* a : beds)
    for (const GardenBedComponent* b : beds) {
      const Vector3 pa = a->transform().position(), pb = b->transform().position();
      if (a == b || std::fabs(pa.z - pb.z) > 0.01f || pb.x <= pa.x || pb.x - pa.x > 3.0f) continue;
      float al, ar, bl, br;
      extent(*a, al, ar);
      extent(*b, bl, br);
      ++pairs;
      EXPECT_LT(pa.x + ar + 0.05f, pb.x + bl) << "beds at x " << pa.x << " and " << pb.x << ", z " << pa.z;
    }
  EXPECT_GT(pairs, 10) << "the farm has rows of beds side by side";
}

// The lines of a bed's price tag (the crop's icon and a coin over the price) and of a water
// worker zone's views (a caption over or under a number) keep apart on the screen, laid out with
// the game's font as the follow camera sees them. The camera looks steeply down: offsets straight
// up in the world showed at half their length, and the zone's "6" sat on its "more beds".
TEST(FarmFrameTest, TheLinesOfTagsAndZoneViewsKeepApartOnTheScreen) {
  FarmRun run;
  UiArt ui;
  run.engine->Frame(1.0f / 60);
  const Quaternion view = run.farm.spine.camera->transform().rotation();
  const Vector3 right = view * Vector3{1, 0, 0}, up = view * Vector3{0, 1, 0};
  ASSERT_LT(up.y, 0.9f) << "a camera that looks down";
  int checked = 0;
  auto apart = [&](const GameObject* group, const std::string& where) {
    ASSERT_NE(group, nullptr) << where;
    const std::vector<PartBox> parts = PartBoxes(*group, right, up, ui.text);
    EXPECT_GE(parts.size(), 2u) << where;
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const PartBox &a = parts[i], &b = parts[j];
        if (a.right <= b.left || b.right <= a.left) continue;  // side by side
        ++checked;
        EXPECT_TRUE(a.top <= b.bottom || b.top <= a.bottom)
            << where << ": " << a.name << " (" << a.bottom << " to " << a.top << ") and " << b.name << " (" << b.bottom
            << " to " << b.top << ")";
      }
  };
  for (const GardenBedComponent* bed : Velbrook::Bootstrap::Instance->GameData()->GardenBedComponents)
    apart(bed->PriceText->gameObject()->parent(), "a bed's tag");
  std::vector<WaterWorkerZone*> zones;
  run.engine->scene.FindObjectsOfType(zones, true);
  ASSERT_FALSE(zones.empty());
  for (const WaterWorkerZone* zone : zones) {
    apart(zone->closedView, "a closed zone");
    apart(zone->buyView, "a zone selling its worker");
    apart(zone->upgradeView, "a zone selling a level");
  }
  EXPECT_GT(checked, 40) << "lines over one another to compare";
}

// Each crop of the shipped farm shows an icon of its own on its price tags and its field's sign
// (the red cabbages once showed the green cabbage's), and the sprite sheet draws every one.
TEST(FarmFrameTest, EveryShippedCropHasAnIconOfItsOwn) {
  UiArt ui;
  const level::LevelData data = level::LoadLevelFile(std::string(CLOUDACRE_SOURCE_DIR) + "/assets/levels/farm.json");
  ASSERT_GE(data.crops.size(), 7u);
  std::vector<std::string> icons;
  for (const level::CropDef& crop : data.crops) {
    const std::string icon = level::props::CropIcon(crop);
    gl::AtlasRect rect;
    EXPECT_TRUE(ui.sprites.Find(icon.data(), icon.size(), rect)) << crop.name << ": " << icon;
    EXPECT_EQ(std::count(icons.begin(), icons.end(), icon), 0) << crop.name << " shares " << icon;
    icons.push_back(icon);
  }
}

}  // namespace
