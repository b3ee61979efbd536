#include "level/water_workers_builder.h"

#include <string>

#include "framework/utils/collision_listener.h"
#include "level/props.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "waterworkers/water_worker_component.h"
#include "waterworkers/water_worker_zone.h"

namespace level {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using props::Mat;
using props::Part;

namespace {

// The water side's colours: the zones' pads and the workers' shirts.
constexpr Color kZoneColour{0.3f, 0.78f, 0.85f, 1};
constexpr Color kWaterColour{0.4f, 0.75f, 1.0f, 1};

// Where the views float over the pad (above a worker refilling at home, with its bar over its
// head, and a little behind it), and their text sizes (world units): large enough to read on a
// phone held upright at the follow camera's distance.
constexpr Vector3 kViewPlace{0, 2.55f, 0.5f};
constexpr float kNumberSize = props::kSignSize;
constexpr float kCaptionSize = props::kPriceSize;

platform::TextLabel& Caption(GameObject* parent, const char* name, const char* text, Vector3 at) {
  auto& label = props::WorldLabel(parent, name, at, kCaptionSize, {1, 1, 1, 1});
  label.SetText(text);
  return label;
}

// A coin and the amount beside it.
platform::TextLabel& Price(GameObject* parent) {
  props::WorldImage(parent, "Coin", "coin", {-0.55f, 0, 0}, {0.6f, 0.6f}, {1, 1, 1, 1}, true);
  auto& price = props::WorldLabel(parent, "Price", {-0.15f, 0, 0}, kNumberSize, {1, 1, 1, 1});
  price.align = platform::TextLabel::Align::Left;
  return price;
}

// `look`: the way the follow camera looks, which the zone's views face.
void BuildZone(platform::Scene& scene, GameObject* world, const WaterWorkerZoneDef& def,
               const platform::Template& worker, Vector3 look, float viewScale) {
  GameObject* root = scene.CreateObject("WaterWorkerZone " + std::to_string(def.index), world);
  root->transform().SetPosition(def.position);
  auto& trigger = root->AddComponent<platform::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {kZoneTriggerSide, 8, kZoneTriggerSide};
  trigger.center = {0, 3.5f, 0};
  auto& listener = root->AddComponent<Velbrook::CollisionListener>();
  auto& zone = root->AddComponent<WaterWorkerZone>();
  zone.collisionListener = &listener;
  zone.index = def.index;
  zone.defaultCost = def.defaultCost;
  zone.gardensToOpen = def.gardensToOpen;
  zone.data->maxLevel = def.maxLevel;
  zone.waterWorkerPrefab = worker;

  // The whole display: the pad, the ring and the three views.
  GameObject* view = scene.CreateObject("View", root);
  zone.globalView = view;
  props::ZoneModel(view, kZoneColour, "drop");
  auto& ring = props::WorldImage(view, "Ring", "ring", {0, 0.12f, 0}, {2.8f, 2.8f}, {1.0f, 0.85f, 0.25f, 1}, false);
  ring.fillMethod = platform::Image::FillMethod::Radial360;
  ring.SetFillAmount(0);
  zone.fillImage = &ring;

  // Closed: a lock and the beds still to buy.
  GameObject* closed = scene.CreateObject("Closed", view);
  closed->transform().SetLocalPosition(kViewPlace);
  closed->transform().SetLocalScale({viewScale, viewScale, viewScale});
  props::FaceTheCamera(closed, look);
  props::WorldImage(closed, "Lock", "lock", {-0.5f, 0, 0}, {0.75f, 0.75f}, {1, 1, 1, 1}, true);
  auto& left = props::WorldLabel(closed, "BedsToGo", {-0.05f, 0, 0}, kNumberSize, {1, 1, 1, 1});
  left.align = platform::TextLabel::Align::Left;
  zone.gardensBeforeUnlock = &left;
  zone.gardensBeforeUnlockCaption = &Caption(closed, "Caption", "more beds", {0, -0.95f, 0});
  props::KeepOnScreen(closed, Vector2{4.6f, 2.1f} * viewScale);
  zone.closedView = closed;

  // For sale: the worker and its price.
  GameObject* buy = scene.CreateObject("Buy", view);
  buy->transform().SetLocalPosition(kViewPlace);
  buy->transform().SetLocalScale({viewScale, viewScale, viewScale});
  props::FaceTheCamera(buy, look);
  Caption(buy, "Caption", "Water worker", {0, 1.0f, 0});
  zone.costText = &Price(buy);
  props::KeepOnScreen(buy, Vector2{6.2f, 2.4f} * viewScale);
  props::LiftOverCloud(buy, 1.4f);
  zone.buyView = buy;

  // Upgrade for sale: the level it brings and its price.
  GameObject* upgrade = scene.CreateObject("Upgrade", view);
  upgrade->transform().SetLocalPosition(kViewPlace);
  upgrade->transform().SetLocalScale({viewScale, viewScale, viewScale});
  props::FaceTheCamera(upgrade, look);
  zone.upgradeLevelText = &Caption(upgrade, "Caption", "Level 2", {0, 1.0f, 0});
  zone.upgradeCostText = &Price(upgrade);
  props::KeepOnScreen(upgrade, Vector2{4.4f, 2.4f} * viewScale);
  props::LiftOverCloud(upgrade, 1.4f);
  zone.upgradeView = upgrade;

  // Until Init sorts it out, the zone shows nothing.
  buy->SetActive(false);
  upgrade->SetActive(false);
  closed->SetActive(false);
  view->SetActive(false);
}

}  // namespace

void BuildWaterWorkers(platform::Scene& scene, GameObject* world, const LevelData& data) {
  if (data.waterWorkers.zones.empty()) return;
  const platform::Template worker = WaterWorkerTemplate(data);
  // In index order: the garden start-up finds the zones in hierarchy order.
  const Vector3 look = props::FollowCameraLook(data.cloud.cameraOffset);
  for (const WaterWorkerZoneDef& def : data.waterWorkers.zones)
    BuildZone(scene, world, def, worker, look, props::DepthScale(data, def.position + kViewPlace));
}

platform::Template WaterWorkerTemplate(const LevelData& data) {
  const WaterWorkersDef w = data.waterWorkers;
  return platform::Template{
      "WaterWorker", [w](GameObject& root) {
        platform::Scene& scene = root.scene();
        auto& worker = root.AddComponent<WaterWorkerComponent>();
        // Nothing reads the water worker's clips but its own model.
        auto& animator = root.AddComponent<platform::ModelAnimator>();
        worker.animator = &animator;
        worker.maxGardensToWater = w.maxGardensToWater;
        worker.reloadTime = w.reloadTime;
        worker.moveSpeedDef = w.moveSpeedDef;
        worker.maxGardensGainPerLevel = w.maxGardensGainPerLevel;
        worker.reloadDecrasePerLevel = w.reloadDecrasePerLevel;

        auto skin = Mat("Skin", "lit", {1.0f, 0.82f, 0.66f});
        auto shirt = Mat("WaterShirt", "lit", {0.16f, 0.7f, 0.74f});
        auto pants = Mat("WaterPants", "lit", {0.2f, 0.3f, 0.55f});
        auto hat = Mat("RainHat", "lit", {0.25f, 0.5f, 0.95f});
        auto can = Mat("WateringCan", "lit", {0.36f, 0.78f, 0.42f});
        auto rose = Mat("CanRose", "lit", {0.8f, 0.84f, 0.88f});

        GameObject* body = props::WorkerBody(root, skin, shirt);
        // A round rain hat, wider and lower than the harvest workers' straw hat.
        Part(body, "HatBrim", "cylinder", hat, {0, 1.42f, 0}, {0.7f, 0.05f, 0.7f});
        Part(body, "HatTop", "sphere", hat, {0, 1.5f, 0}, {0.42f, 0.26f, 0.42f});
        props::WorkerLegs(body, pants);

        // The watering can in the right hand. Watering, the arm holds it out tipped forward (a pose:
        // no cycle, the full tilt blended in) and the can sways a little as it pours.
        GameObject* arm = scene.CreateObject("CanArm", body);
        arm->transform().SetLocalPosition({0.3f, 0.88f, 0.08f});
        auto& pose = arm->AddComponent<platform::AnimatedPart>();
        pose.parameter = "Watering";
        pose.axis = {1, 0, 0};
        pose.amplitude = 42;
        pose.cyclesPerSecond = 0;
        pose.phase = 0.25f;
        GameObject* sway = scene.CreateObject("Pour", arm);
        auto& pour = sway->AddComponent<platform::AnimatedPart>();
        pour.parameter = "Watering";
        pour.axis = {0, 0, 1};
        pour.amplitude = 7;
        pour.cyclesPerSecond = 1.3f;
        Part(sway, "Can", "cylinder", can, {0, -0.3f, 0.22f}, {0.3f, 0.3f, 0.3f});
        Part(sway, "Handle", "torus", can, {0, -0.12f, 0.22f}, {0.22f, 0.22f, 0.22f}, {0, 90, 90});
        Part(sway, "Spout", "cylinder", can, {0, -0.26f, 0.47f}, {0.06f, 0.36f, 0.06f}, {55, 0, 0});
        Part(sway, "Rose", "cone", rose, {0, -0.14f, 0.63f}, {0.13f, 0.1f, 0.13f}, {-35, 0, 0});
        GameObject* drops = scene.CreateObject("Drops", sway);
        drops->transform().SetLocalPosition({0, -0.16f, 0.68f});
        auto& ps = drops->AddComponent<platform::ParticleSystem>();
        auto& s = ps.settings;
        s.rate = 45;
        s.lifetime = 0.45f;
        s.speed = 1.6f;
        s.direction = {0, -1, 0.35f};
        s.spread = 14;
        s.gravity = 7;
        s.startColor = kWaterColour;
        s.endColor = {kWaterColour.r, kWaterColour.g, kWaterColour.b, 0.4f};
        s.startSize = 0.08f;
        s.endSize = 0.05f;
        s.emitBox = {0.08f, 0.02f, 0.08f};
        s.shape = platform::ParticleSystem::Shape::Drop;
        s.maxParticles = 48;
        ps.SetEmission(false);
        worker.wateringPs = &ps;

        // The refill bar over the head, shown only while the worker refills.
        GameObject* bar = scene.CreateObject("RefillBar", &root);
        bar->transform().SetLocalPosition({0, 2.05f, 0});
        auto& canvas = bar->AddComponent<platform::Canvas>();
        canvas.renderMode = platform::Canvas::RenderMode::WorldSpace;
        props::WorldImage(bar, "Back", "rounded_rect", {0, 0, 0}, {1.1f, 0.24f}, {0.08f, 0.16f, 0.3f, 0.8f}, true);
        auto& fill = props::WorldImage(bar, "Fill", "rounded_rect", {0, 0, -0.01f}, {1.0f, 0.16f}, kWaterColour, true);
        fill.fillMethod = platform::Image::FillMethod::Horizontal;
        fill.SetFillAmount(0);
        worker.fillImage = &fill;
        worker.canvas = &canvas;
        bar->SetActive(false);

        worker.upgradePs = &props::Burst(&root, "UpgradeBurst", kWaterColour, 24);
      }};
}

}  // namespace level
