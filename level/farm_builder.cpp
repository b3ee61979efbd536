#include "level/farm_builder.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/installers/camera_installer.h"
#include "framework/installers/player_data_installer.h"
#include "framework/states/game_state_component.h"
#include "framework/ui/game_ui_screen.h"
#include "framework/ui/save_notice.h"
#include "framework/utils/collision_listener.h"
#include "garden/culture_garden.h"
#include "garden/garden_bed_buy_system.h"
#include "garden/garden_bed_component.h"
#include "garden/garden_bed_watering_system.h"
#include "garden/garden_beds_holder_component.h"
#include "garden/garden_ben_culture_growth_system.h"
#include "garden/initialize_index_garden_bed_system.h"
#include "garden/plant_block.h"
#include "level/economy_builder.h"
#include "level/props.h"
#include "level/settings_builder.h"
#include "level/tutorial_builder.h"
#include "level/water_workers_builder.h"
#include "money/coin.h"
#include "money/coin_transition_system.h"
#include "money/money_system.h"
#include "money/ui_money.h"
#include "platform/input/joystick.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/follow_camera.h"
#include "platform/render/hover_lift.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/slider.h"
#include "platform/render/text_label.h"
#include "player/game_ui_system.h"
#include "player/input_system.h"
#include "player/player_component.h"
#include "player/player_movement_system.h"
#include "player/water_flask_component.h"
#include "player/water_flask_system.h"

namespace level {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using props::Mat;
using props::Part;

namespace {

// A bed's price tag: the icons' line above the price, and the tag's width for the screen's edge
// (a five-digit price).
constexpr float kTagIconsY = 0.8f;
constexpr float kTagWidth = 2.3f;

// The money counter's pill in the top bar (reference units from the top middle of the screen),
// right of the gear, and the place the "+N" labels start from, right of the pill: a label starts
// up to 30 units left of it (its coin 58 more) and rises at most 120 units from up to 25 below or
// above it (tests/level/hud_layout_test.cpp lays them out).
constexpr float kCounterX = -175, kCounterWidth = 360;
constexpr float kPopUpX = 98, kPopUpY = -60;

PlayerComponent* BuildCloud(platform::Scene& scene, GameObject* parent, const LevelData& data,
                            platform::Camera* camera) {
  GameObject* root = scene.CreateObject("Cloud", parent);
  root->transform().SetPosition(data.cloud.position);
  auto& mover = root->AddComponent<platform::CharacterMover>();
  mover.size = data.cloud.size;
  auto& cloud = root->AddComponent<PlayerComponent>();
  cloud.characterMover = &mover;
  cloud.maximumAddScale = data.cloud.maximumAddScale;
  cloud.durationMeshSize = data.cloud.durationMeshSize;
  cloud.WaterCapacityAmount = data.cloud.capacity;

  GameObject* view = scene.CreateObject("CloudView", root);
  cloud.cloudView = view;
  auto body = Mat("CloudBody", "cloud", {1, 1, 1});
  // The body: one main puff carries the renderer; the others share its material instance.
  auto& main = Part(view, "Body", "sphere", body, {0, 0, 0}, {1.5f, 1.15f, 1.3f});
  cloud.cloud = main.gameObject();
  auto shared = main.materialInstance();
  const Vector3 puffs[][2] = {
      {{-0.75f, -0.1f, 0.05f}, {1.0f, 0.85f, 0.95f}}, {{0.78f, -0.12f, 0.0f}, {1.05f, 0.85f, 1.0f}},
      {{0.2f, 0.42f, 0.1f}, {0.95f, 0.85f, 0.9f}},    {{-0.35f, 0.3f, -0.25f}, {0.8f, 0.7f, 0.8f}},
      {{0.35f, -0.2f, -0.45f}, {0.9f, 0.7f, 0.8f}},   {{-0.3f, -0.25f, 0.45f}, {0.85f, 0.65f, 0.75f}}};
  for (auto& p : puffs) Part(view, "Puff", "sphere", shared, p[0], p[1]);
  // The face sits on the front of the cloud, tilted up towards the follow camera above and behind.
  Vector3 toCamera = data.cloud.cameraOffset.Normalized();
  float pitch = std::atan2(toCamera.y, -toCamera.z) * 57.29578f;
  auto& face = Part(view, "Face", "quad", Mat("CloudFace", "face", {1, 1, 1}), {0, 0.3f, -0.6f}, {0.95f, 0.95f, 1},
                    {pitch, 0, 0});
  face.castShadow = false;
  cloud.cloudFace = face.gameObject();

  cloud.rainParticles = &props::Rain(root);
  cloud.fullPs = &props::Burst(root, "FullBurst", {0.7f, 0.9f, 1.0f, 1}, 26);
  cloud.fullParticles.push_back(&props::Glow(view, "FullGlow", {0.75f, 0.92f, 1.0f, 0.8f}));
  cloud.upgradePs = &props::Burst(root, "UpgradeBurst", {1.0f, 0.9f, 0.4f, 1}, 40);
  GameObject* getting = scene.CreateObject("WaterGetting", root);
  props::Sparkles(getting, "Sparkles", {0.55f, 0.8f, 1.0f, 0.9f});
  getting->SetActive(false);
  cloud.waterGettingEffect = getting;

  // The follow camera: above and behind the cloud.
  GameObject* rigObject = scene.CreateObject("FollowCamera", parent);
  auto& follow = rigObject->AddComponent<platform::FollowCamera>();
  // The camera looks a little ahead of the cloud, so the cloud flies in the lower half of the screen
  // with the farm in front of it.
  GameObject* lookPoint = scene.CreateObject("LookAhead", root);
  lookPoint->transform().SetLocalPosition(props::kCameraLookAhead);
  follow.follow = &root->transform();
  follow.lookAt = &lookPoint->transform();
  follow.followOffset = data.cloud.cameraOffset;
  follow.damping = 5;
  follow.clampFollow = data.cloud.hasCameraArea;
  follow.followMin = data.cloud.cameraAreaMin;
  follow.followMax = data.cloud.cameraAreaMax;
  cloud.followCamera = &follow;
  camera->gameObject()->AddComponent<platform::CameraRig>();
  camera->fieldOfView = props::kCameraFieldOfView;
  if (auto* fit = scene.FindObjectOfType<Velbrook::CameraInstaller>(true)) {
    fit->targetResolution = props::kCameraTarget;
    fit->fitInside = true;
  }
  return &cloud;
}

void BuildFlask(platform::Scene& scene, GameObject* parent, const LevelData& data) {
  GameObject* flask = scene.CreateObject("WaterFlask", parent);
  flask->transform().SetPosition(data.flask.position);
  GameObject* model = scene.CreateObject("Model", flask);
  // The scale is on the model child alone. The base shrinks from 2.4 to 1.92 wide, but the trigger
  // and the ring, which hang from the flask itself, keep the sizes given to them.
  model->transform().SetLocalScale({0.8f, 0.7f, 0.8f});
  auto& zone = flask->AddComponent<platform::BoxCollider>();
  zone.isTrigger = true;
  zone.size = data.flask.zoneSize;
  // Keeps the bottom of the trigger at -0.5 for any height, so a taller zone grows upwards only.
  zone.center = {0, data.flask.zoneSize.y / 2 - 0.5f, 0};
  auto& listener = flask->AddComponent<Velbrook::CollisionListener>();
  auto& component = flask->AddComponent<WaterFlaskComponent>();
  component.collisionListener = &listener;

  auto stone = Mat("FlaskBase", "lit", {0.72f, 0.72f, 0.76f});
  // The alpha of 0.45 makes the glass see-through; without it the water level inside could not be
  // read.
  auto glass = Mat("FlaskGlass", "lit", {0.75f, 0.9f, 1.0f, 0.45f});
  auto water = Mat("FlaskWater", "lit", {0.25f, 0.58f, 0.98f});
  auto cork = Mat("FlaskCork", "lit", {0.7f, 0.5f, 0.3f});
  Part(model, "Base", "cylinder", stone, {0, 0.15f, 0}, {2.4f, 0.3f, 2.4f});
  // The water column: its object sits at the bottom, so scaling it vertically fills upwards.
  GameObject* column = scene.CreateObject("Water", model);
  column->transform().SetLocalPosition({0, 0.32f, 0});
  // A vertical scale of 0 means empty. The cylinder spans 0 to 1.6 above this object, so a scale
  // of 0.5 fills it to 0.8 with the bottom staying in place. Moving the cylinder's centre away
  // from half its height would break that.
  column->transform().SetLocalScale({1, 0, 1});
  Part(column, "Column", "cylinder", water, {0, 0.8f, 0}, {1.25f, 1.6f, 1.25f});
  component.water = column;
  Part(model, "Glass", "cylinder", glass, {0, 1.15f, 0}, {1.45f, 1.7f, 1.45f});
  Part(model, "Neck", "cylinder", glass, {0, 2.25f, 0}, {0.7f, 0.5f, 0.7f});
  Part(model, "Cork", "cylinder", cork, {0, 2.6f, 0}, {0.55f, 0.3f, 0.55f});
  Part(model, "Drop", "sphere", water, {0, 3.35f, 0}, {0.35f, 0.45f, 0.35f});
  auto& ring = props::WorldImage(flask, "Zone", "ring", {0, 0.03f, 0}, {3.0f, 3.0f}, {0.35f, 0.7f, 1.0f, 0.6f}, false);
  ring.SetFillAmount(1);
}

// `look`: the way the follow camera looks, which the price tag faces.
GameObject* BuildBed(platform::Scene& scene, GameObject* field, Vector3 local, const CropDef& crop,
                     const std::shared_ptr<platform::Material>& dry, const std::shared_ptr<platform::Material>& locked,
                     Vector3 look, float tagScale) {
  GameObject* bed = scene.CreateObject("GardenBed", field);
  bed->transform().SetLocalPosition(local);
  auto& box = bed->AddComponent<platform::BoxCollider>();
  box.isTrigger = true;
  box.size = {1.5f, 5, 1.5f};
  bed->AddComponent<Velbrook::CollisionListener>();
  auto& component = bed->AddComponent<GardenBedComponent>();
  component.dryMaterial = dry;
  component.disabledMaterial = locked;

  // The visible bed under one object (it pops when the bed is bought). Four planting mounds first:
  // they are the planting spots and the first renderer of the bed.
  GameObject* view = scene.CreateObject("Look", bed);
  component.look = view;
  const float s = 0.42f;
  const Vector3 spots[4] = {{-s, 0.32f, -s}, {s, 0.32f, -s}, {-s, 0.32f, s}, {s, 0.32f, s}};
  for (const Vector3& p : spots) {
    auto& mound = Part(view, "Spot", "sphere", dry, p, {0.55f, 0.16f, 0.55f});
    mound.castShadow = false;
    component.GardenBedMeshRenderers.push_back(&mound);
  }
  auto& soil = Part(view, "Soil", "rounded_box", dry, {0, 0.14f, 0}, {1.7f, 0.28f, 1.7f});
  component.GardenBedMeshRenderers.push_back(&soil);
  auto frameWood = Mat("BedFrame", "lit", {0.64f, 0.45f, 0.28f});
  Part(view, "Frame", "rounded_box", frameWood, {0, 0.08f, 0}, {1.84f, 0.16f, 1.84f});

  // Locked look: a price tag, the crop's icon and a coin over the price. Two lines keep it
  // narrower than the beds are apart (a four-digit price on one line with both icons was wider,
  // and the tags of a row ran into each other). It stays on the screen, and rises over the cloud
  // hovering above the bed (the price counts down there while the bed is bought).
  GameObject* lockedUi = scene.CreateObject("Locked", bed);
  component.lockedUi = lockedUi;
  GameObject* tag = scene.CreateObject("Tag", lockedUi);
  tag->transform().SetLocalPosition({0, 0.9f, 0});
  tag->transform().SetLocalScale({tagScale, tagScale, tagScale});
  props::FaceTheCamera(tag, look);
  auto& icon =
      props::WorldImage(tag, "CropIcon", "crop_wheat", {-0.33f, kTagIconsY, 0}, {0.66f, 0.66f}, {1, 1, 1, 1}, true);
  icon.sprite = props::CropIcon(crop);
  component.lockedImage = &icon;
  props::WorldImage(tag, "Coin", "coin", {0.33f, kTagIconsY, 0}, {0.56f, 0.56f}, {1, 1, 1, 1}, true);
  auto& price = props::WorldLabel(tag, "Price", {0, 0, 0}, props::kPriceSize, {1, 1, 1, 1});
  component.PriceText = &price;
  props::KeepOnScreen(tag, Vector2{kTagWidth, 1.6f} * tagScale);
  props::LiftOverCloud(tag, 1.0f);

  // The purchase ring on the ground.
  auto& ring = props::WorldImage(bed, "Ring", "ring", {0, 0.3f, 0}, {1.9f, 1.9f}, {1.0f, 0.85f, 0.25f, 0.95f}, false);
  ring.fillMethod = platform::Image::FillMethod::Radial360;
  ring.SetFillAmount(0);
  component.FillImage = &ring;

  // The watering bar above the bed, shown while it rains on it.
  GameObject* bar = scene.CreateObject("WaterBar", bed);
  bar->transform().SetLocalPosition({0, 1.15f, 0});
  props::WorldImage(bar, "Back", "rounded_rect", {0, 0, 0}, {1.3f, 0.22f}, {0.1f, 0.2f, 0.35f, 0.75f}, true);
  auto& fill =
      props::WorldImage(bar, "Fill", "rounded_rect", {0, 0, -0.01f}, {1.2f, 0.15f}, {0.35f, 0.7f, 1.0f, 1}, true);
  fill.fillMethod = platform::Image::FillMethod::Horizontal;
  fill.SetFillAmount(0);
  component.wateringFillImage = &fill;
  // The bed's watering slider rides on the bar; the bar's images draw the progress, so the slider
  // itself takes no room (a slider's size is in screen units, far too big in the world).
  auto& slider = bar->AddComponent<platform::Slider>();
  slider.size = {0, 0};
  component.wateringSlider = &slider;
  bar->SetActive(false);
  component.fillWaterBar = bar;
  return bed;
}

void BuildFields(platform::Scene& scene, GameObject* parent, Level& assets, const LevelData& data) {
  GameObject* holder = scene.CreateObject("GardenBeds", parent);
  holder->AddComponent<GardenBedsHolderComponent>();
  auto dry = Mat("SoilDry", "soil", {0.55f, 0.36f, 0.22f});
  dry->SetColor("_HColor", Color::White());
  auto locked = Mat("SoilLocked", "soil", {0.72f, 0.64f, 0.54f, 0.85f});
  locked->SetColor("_HColor", Color::White());
  auto cover = Mat("Cover", "lit", {0.95f, 0.92f, 0.85f, 0.55f});
  auto sign = Mat("Sign", "lit", {0.78f, 0.58f, 0.36f});

  const Vector3 look = props::FollowCameraLook(data.cloud.cameraOffset);
  for (std::size_t fi = 0; fi < data.fields.size(); ++fi) {
    const FieldDef& def = data.fields[fi];
    const CropDef* crop = nullptr;
    for (const CropDef& c : data.crops)
      if (c.name == def.crop) crop = &c;
    PlantData* plant = nullptr;
    for (PlantData& p : assets.plants)
      if (p.name == def.crop) plant = &p;

    GameObject* field = scene.CreateObject("Field " + def.name, holder);
    field->transform().SetPosition(def.position);
    for (const Vector2& b : def.beds)
      BuildBed(scene, field, {b.x, 0, b.y}, *crop, dry, locked, look,
               props::DepthScale(data, def.position + Vector3{b.x, 0.9f, b.y}));

    // The cover over a locked field, with how many beds are still to buy.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const Vector2& b : def.beds) {
      minX = std::min(minX, b.x);
      maxX = std::max(maxX, b.x);
      minZ = std::min(minZ, b.y);
      maxZ = std::max(maxZ, b.y);
    }
    GameObject* coverObject = scene.CreateObject("Cover", field);
    coverObject->transform().SetLocalPosition({(minX + maxX) / 2, 0, (minZ + maxZ) / 2});
    auto& plane =
        Part(coverObject, "Sheet", "rounded_box", cover, {0, 0.06f, 0}, {maxX - minX + 2.2f, 0.1f, maxZ - minZ + 2.2f});
    plane.castShadow = false;
    Part(coverObject, "Post", "fence_post", sign, {0, 0.6f, 0}, {0.15f, 1.2f, 0.15f});
    // The sign: a wooden plank fitted to its text, the crop's icon above it; it stays on the screen.
    GameObject* board = scene.CreateObject("Sign", coverObject);
    // Side by side, the signs of a left and a right field would run into each other in the middle
    // of a narrow screen: the left one stands a little farther back, the right one nearer.
    const float stagger = def.position.x < -0.5f ? 0.5f : def.position.x > 0.5f ? -1.4f : 0.0f;
    board->transform().SetLocalPosition({0, 1.35f, stagger});
    const float signScale = props::DepthScale(data, board->transform().position());
    board->transform().SetLocalScale({signScale, signScale, signScale});
    auto& label = props::WorldLabel(board, "LeftToBuy", {0, 0, 0}, props::kSignSize, {1, 1, 1, 1});
    label.plateColor = {0.72f, 0.5f, 0.3f, 1};
    label.platePadding = 0.35f;
    auto& icon = props::WorldImage(board, "CropIcon", "crop_wheat", {0, 1.3f, 0}, {0.9f, 0.9f}, {1, 1, 1, 1}, true);
    icon.sprite = props::CropIcon(*crop);
    props::KeepOnScreen(board, Vector2{props::kSignSize * 12.5f, 2.6f} * signScale);

    auto& garden = field->AddComponent<CultureGarden>();
    garden.timeToWater = def.timeToWater;
    garden.cost = def.cost;
    garden.gardenIndex = static_cast<int>(fi);
    garden.waterToGrow = def.waterToGrow;
    garden.growthTime = def.growthTime;
    garden.cultureHitsToCollect = def.cultureHitsToCollect;
    garden.plantData = plant;
    garden.hitParticles = props::EffectTemplate("HitEffect", {0.85f, 0.95f, 0.45f, 1}, 16);
    garden.growParticles = props::EffectTemplate("GrownEffect", {1.0f, 0.95f, 0.55f, 1}, 30);
    garden.buyGardensToOpen = def.buyGardensToOpen;
    garden.closeCover = coverObject;
    garden.cultureIcon = props::CropIcon(*crop);
    garden.leftToBuyText = &label;
  }
}

// What a saved record may hold on this farm: its beds, and each upgrade's starting record from the
// level file.
Velbrook::SaveLimits SaveLimitsOf(const LevelData& data) {
  // Adds up the beds of all fields: fields with 6 and 9 beds give a limit of 15.
  Velbrook::SaveLimits limits;
  limits.beds = 0;
  for (const FieldDef& f : data.fields) limits.beds += static_cast<int>(f.beds.size());
  // Takes the cost, the top level and the growth rate, but not the starting level, which is no
  // limit. The six records below are the ones BuildEconomy copies into its systems, so an upgrade
  // added there needs an entry here.
  auto limit = [](const UpgradeStart& u) {
    return Velbrook::SaveLimits::UpgradeLimit{u.upgradeCost, u.maxLevel, u.upgradeIncreaseRate};
  };
  limits.countUpgrade = limit(data.workers.count);
  limits.efficentUpgrade = limit(data.workers.efficiency);
  limits.stackUpgrade = limit(data.workers.capacity);
  limits.cloudSpaceUpgrade = limit(data.flaskUpgrades.cloud);
  limits.waterAmountUpgrade = limit(data.flaskUpgrades.amount);
  limits.waterGainUpgrade = limit(data.flaskUpgrades.gain);
  limits.waterWorkerZones = static_cast<int>(data.waterWorkers.zones.size());
  // One entry for each zone, in the level file's order, so an index means the same zone in both
  // lists. Apart from the top level the entry keeps its default values.
  for (const WaterWorkerZoneDef& z : data.waterWorkers.zones) {
    WaterWorkerZoneData start;
    start.maxLevel = z.maxLevel;
    limits.waterWorkerZoneStarts.push_back(start);
  }
  return limits;
}

platform::Template CoinTemplate() {
  return platform::Template{
      "Coin", [](GameObject& root) {
        root.AddComponent<Coin>();
        auto gold = Mat("Gold", "lit", {1.0f, 0.8f, 0.2f});
        auto& r = Part(&root, "Disc", "cylinder", gold, {0, 0, 0}, {0.38f, 0.07f, 0.38f}, {90, 0, 0});
        r.castShadow = false;
      }};
}

platform::Template MoneyLabelTemplate() {
  return platform::Template{"UIMoney", [](GameObject& root) {
                              auto& money = root.AddComponent<UIMoney>();
                              auto& text = root.AddComponent<platform::TextLabel>();
                              text.fontSize = 56;
                              text.bold = true;
                              text.align = platform::TextLabel::Align::Left;
                              text.outlineWidth = 3;
                              GameObject* coin = root.scene().CreateObject("Coin", &root);
                              // The coin is 48 wide around -34 and ends at -10, just left of the
                              // text, which starts at 0. The text can grow to the right without
                              // moving the coin.
                              coin->transform().SetLocalPosition({-34, 0, 0});
                              auto& image = coin->AddComponent<platform::Image>("coin", Vector2{48, 48});
                              money.text = &text;
                              money.coinImage = &image;
                            }};
}

}  // namespace

Farm BuildFarm(platform::Scene& scene, Level& assets, const LevelData& data) {
  assets.source = data.file;
  assets.config.cloudMoveSpeed = data.cloudMoveSpeed;
  assets.config.costFactor = data.costFactor;
  assets.config.timeToWater = data.timeToWater;
  assets.config.cost = data.cost;
  assets.plants.clear();
  for (const CropDef& c : data.crops) {
    PlantData& p = assets.plants.emplace_back();
    p.name = c.name;
    p.cost = c.cost;
    p.plantPrefab = props::PlantTemplate(c);
    // The block's parts only show: the harvest and the backpack move the block's root.
    p.blockPrefab = platform::Template{c.name + "Block", [](GameObject& root) { root.AddComponent<PlantBlock>(); },
                                       platform::Look([c](GameObject& root) { props::CropBlockModel(root, c); })};
  }

  Farm farm;
  platform::Scene::BuildScope build(scene);
  farm.spine = BuildSpine(scene, assets);
  farm.spine.playerData->limits = SaveLimitsOf(data);
  farm.awayMaxSeconds = data.away.maxSeconds;
  GameObject* root = farm.spine.root;
  GameObject* state = farm.spine.gameState->gameObject();

  props::Landscape(scene, root, data);
  GameObject* world = scene.CreateObject("Farm", root);
  farm.cloud = BuildCloud(scene, world, data, farm.spine.camera);
  BuildFlask(scene, world, data);
  BuildFields(scene, world, assets, data);
  BuildWaterWorkers(scene, world, data);

  // The HUD: the money counter at the top of the screen, beside the gear; the "+N" of money coming
  // in rises on its right, so that it never crosses the counter's digits.
  GameObject* ui = farm.spine.screenPanel->parent()->parent();
  if (!ui->GetComponent<platform::Canvas>()) ui->AddComponent<platform::Canvas>();
  GameObject* top = scene.CreateObject("TopBar", farm.spine.screenPanel);
  auto& anchor = top->AddComponent<platform::UIAnchor>();
  anchor.anchor = {0.5f, 1};
  anchor.offset = {0, -120};
  GameObject* pill = scene.CreateObject("Pill", top);
  pill->transform().SetLocalPosition({kCounterX, 0, 0});
  auto& pillImage = pill->AddComponent<platform::Image>("rounded_rect", Vector2{kCounterWidth, 110});
  pillImage.SetColor({0.1f, 0.18f, 0.3f, 0.85f});
  GameObject* coinIcon = scene.CreateObject("MoneyIcon", top);
  coinIcon->transform().SetLocalPosition({kCounterX - kCounterWidth / 2 + 52, 0, 0});
  coinIcon->AddComponent<platform::Image>("coin", Vector2{84, 84});
  // Where the "+N" labels start (each a little left or right of it and above or below, by the
  // money system's draws) before they rise and fade.
  GameObject* popUps = scene.CreateObject("MoneyPopUps", top);
  popUps->transform().SetLocalPosition({kPopUpX, kPopUpY, 0});
  auto& popUpAnchor = popUps->AddComponent<platform::Image>("coin", Vector2{1, 1});
  popUpAnchor.SetColor({1, 1, 1, 0});
  GameObject* moneyTextObject = scene.CreateObject("MoneyText", top);
  moneyTextObject->transform().SetLocalPosition({kCounterX - kCounterWidth / 2 + 100, 0, 0});
  auto& moneyText = moneyTextObject->AddComponent<platform::TextLabel>();
  moneyText.fontSize = 72;
  moneyText.bold = true;
  moneyText.align = platform::TextLabel::Align::Left;
  moneyText.outlineWidth = 3;
  // Under the counter, while the store refuses the saved game: progress cannot be saved.
  GameObject* noticeObject = scene.CreateObject("SaveNotice", farm.spine.screenPanel);
  auto& noticeAnchor = noticeObject->AddComponent<platform::UIAnchor>();
  noticeAnchor.anchor = {0.5f, 1};
  noticeAnchor.offset = {0, -290};
  farm.saveNotice = &noticeObject->AddComponent<Velbrook::SaveNotice>();
  farm.saveNotice->installer = farm.spine.playerData;
  GameObject* noticeLine = scene.CreateObject("Line", noticeObject);
  auto& noticeText = noticeLine->AddComponent<platform::TextLabel>(Velbrook::SaveNotice::kText);
  noticeText.fontSize = 40;
  noticeText.bold = true;
  noticeText.SetColor({1, 1, 1, 1});
  noticeText.plateColor = {0.66f, 0.1f, 0.1f, 0.92f};
  noticeText.platePadding = 0.45f;
  farm.saveNotice->line = noticeLine;
  noticeLine->SetActive(false);
  GameObject* waterSliderObject = scene.CreateObject("CloudWater", top);
  waterSliderObject->SetActive(false);
  auto& waterSlider = waterSliderObject->AddComponent<platform::Slider>();

  // The game state's systems, in start-up order.
  auto& startup = AddSystem<InitializeIndexGardenBedSystem>(state, "InitializeIndexGardenBedSystem");
  (void)startup;
  AddSystem<InputSystem>(state, "InputSystem");
  AddSystem<PlayerMovementSystem>(state, "PlayerMovementSystem");
  auto& money = AddSystem<MoneySystem>(state, "MoneySystem");
  money.moneyScreenPos = &popUpAnchor;
  money.uiMoneyPrefab = MoneyLabelTemplate();
  money.timeToSave = data.money.timeToSave;
  auto& coins = AddSystem<CoinTransitionSystem>(state, "CoinTransitionSystem");
  coins.coinPrefab = CoinTemplate();
  coins.transitionDuration = data.money.coinDuration;
  coins.jumpPower = data.money.coinJumpPower;
  coins.ease = data.money.coinEase;
  auto& gameUi = AddSystem<GameUISystem>(state, "GameUISystem");
  gameUi.moneyText = &moneyText;
  gameUi.cloudWaterSlider = &waterSlider;
  AddSystem<WaterFlaskSystem>(state, "WaterFlaskSystem");
  auto& buy = AddSystem<GardenBedBuySystem>(state, "GardenBedBuySystem");
  buy.timeToBuy = data.timeToBuy;
  AddSystem<GardenBedWateringSystem>(state, "GardenBedWateringSystem");
  AddSystem<GardenBenCultureGrowthSystem>(state, "GardenBenCultureGrowthSystem");
  if (data.hasEconomy) BuildEconomy(scene, world, farm.spine, assets, data);
  if (data.hasTutorial) BuildTutorial(scene, world, data, &farm.cloud->transform());
  farm.settings = BuildSettings(scene, farm.spine);
  farm.away = BuildAway(scene, farm.spine);
  // Price tags rise over the cloud.
  std::vector<platform::HoverLift*> lifts;
  scene.FindObjectsOfType(lifts, true);
  for (platform::HoverLift* lift : lifts) lift->target = &farm.cloud->transform();
  return farm;
}

}  // namespace level
