#include "level/economy_builder.h"

#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/states/game_state_component.h"
#include "framework/utils/collision_listener.h"
#include "level/props.h"
#include "money/money_barn.h"
#include "money/money_block.h"
#include "money/money_block_element.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_label.h"
#include "player/input_system.h"
#include "tutorial/tutorial_finger.h"
#include "upgrades/open_upgrades_system.h"
#include "upgrades/upgrade_ui_refs.h"
#include "upgrades/water_flask_upgrade_system.h"
#include "upgrades/water_flask_upgrade_zone.h"
#include "workers/worker_backpack.h"
#include "workers/worker_component.h"
#include "workers/worker_scythe.h"
#include "workers/worker_upgrade_system.h"
#include "workers/workers_zone_component.h"

namespace level {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using props::Mat;
using props::Part;

namespace {

// At the foot of the upgrades panel: how to leave it (the joystick rests while it is open).
constexpr const char* kUpgradesPanelHint = "Tap outside the panel to close it";

// Overwrites the values inside a record the upgrade system already holds instead of replacing the
// record. The callers below pass a dereferenced pointer, so that record has to exist as soon as
// AddSystem returns.
void CopyRecord(const UpgradeStart& from, UpgradeData& to) {
  to.upgradeCost = from.upgradeCost;
  to.level = from.level;
  to.maxLevel = from.maxLevel;
  to.upgradeIncreaseRate = from.upgradeIncreaseRate;
}

platform::Template MoneyBlockTemplate(int pieces) {
  return platform::Template{
      "MoneyBlock", [pieces](GameObject& root) {
        auto& block = root.AddComponent<MoneyBlock>();
        auto note = Mat("Note", "lit", {0.45f, 0.8f, 0.42f});
        auto band = Mat("NoteBand", "lit", {0.98f, 0.92f, 0.55f});
        for (int i = 0; i < pieces; ++i) {
          GameObject* piece = root.scene().CreateObject("Note", &root);
          piece->transform().SetLocalPosition({0, 0.05f + 0.06f * static_cast<float>(i), 0});
          piece->transform().SetLocalRotation(platform::Quaternion::Euler(0, 7.0f * static_cast<float>(i % 3) - 7, 0));
          Part(piece, "Paper", "rounded_box", note, {0, 0, 0}, {0.5f, 0.05f, 0.28f});
          Part(piece, "Band", "cube", band, {0, 0, 0}, {0.1f, 0.055f, 0.29f});
          block.moneyElements.push_back(&piece->AddComponent<MoneyBlockElement>());
        }
      }};
}

// One row of the upgrades panel: icon, name, level, price and the buy button.
UpgradeUiRefs* UpgradeRow(GameObject* panel, float y, const char* title, const char* icon, Color badgeColour,
                          bool finger) {
  platform::Scene& scene = panel->scene();
  GameObject* row = scene.CreateObject(std::string("Row ") + title, panel);
  row->transform().SetLocalPosition({0, y, 0});
  auto& refs = row->AddComponent<UpgradeUiRefs>();
  auto& back = row->AddComponent<platform::Image>("rounded_rect", Vector2{860, 160});
  back.SetColor({1, 1, 1, 1});
  // The icon sits on a coloured badge: white icons (the cloud, the drop) need the contrast.
  GameObject* badge = scene.CreateObject("Badge", row);
  badge->transform().SetLocalPosition({-350, 0, 0});
  badge->AddComponent<platform::Image>("circle", Vector2{124, 124}).SetColor(badgeColour);
  GameObject* iconObject = scene.CreateObject("Icon", row);
  iconObject->transform().SetLocalPosition({-350, 0, 0});
  iconObject->AddComponent<platform::Image>(icon, Vector2{96, 96});
  GameObject* name = scene.CreateObject("Name", row);
  name->transform().SetLocalPosition({-280, 22, 0});
  auto& nameText = name->AddComponent<platform::TextLabel>(title);
  nameText.fontSize = 52;
  nameText.bold = true;
  nameText.align = platform::TextLabel::Align::Left;
  nameText.SetColor({0.2f, 0.25f, 0.35f, 1});
  GameObject* level = scene.CreateObject("Level", row);
  level->transform().SetLocalPosition({-280, -34, 0});
  auto& levelText = level->AddComponent<platform::TextLabel>();
  levelText.fontSize = 40;
  levelText.align = platform::TextLabel::Align::Left;
  levelText.SetColor({0.35f, 0.45f, 0.6f, 1});
  GameObject* buttonObject = scene.CreateObject("Buy", row);
  buttonObject->transform().SetLocalPosition({250, 0, 0});
  auto& button = buttonObject->AddComponent<platform::Button>();
  button.size = {320, 146};
  button.color = {0.3f, 0.78f, 0.35f, 1};
  GameObject* coin = scene.CreateObject("Coin", buttonObject);
  coin->transform().SetLocalPosition({-95, 0, 0});
  coin->AddComponent<platform::Image>("coin", Vector2{64, 64});
  GameObject* cost = scene.CreateObject("Cost", buttonObject);
  cost->transform().SetLocalPosition({-50, 0, 0});
  auto& costText = cost->AddComponent<platform::TextLabel>();
  costText.fontSize = 50;
  costText.bold = true;
  costText.align = platform::TextLabel::Align::Left;
  costText.outlineWidth = 2;
  refs.button = &button;
  refs.costText = &costText;
  refs.levelText = &levelText;
  if (finger) {
    GameObject* hand = scene.CreateObject("TutorialFinger", buttonObject);
    hand->transform().SetLocalPosition({120, -60, 0});
    auto& handImage = hand->AddComponent<platform::Image>("hand", Vector2{110, 110});
    auto& pointer = hand->AddComponent<TutorialFinger>();
    pointer.button = &button;
    pointer.image = &handImage;
    refs.tutorialFinger = &pointer;
  }
  return &refs;
}

}  // namespace

void BuildEconomy(platform::Scene& scene, GameObject* world, const Spine& spine, Level& assets, const LevelData& data) {
  (void)assets;
  GameObject* state = spine.gameState->gameObject();

  // The barn and the money stack in front of it.
  GameObject* barn = scene.CreateObject("Barn", world);
  barn->transform().SetPosition(data.barn.position);
  props::BarnModel(barn);
  auto& wall = barn->AddComponent<platform::BoxCollider>();
  wall.size = {4.2f, 4, 3.4f};
  wall.center = {0, 2, 0};
  GameObject* stack = scene.CreateObject("MoneyBarn", world);
  stack->transform().SetPosition(data.barn.stack);
  auto& zone = stack->AddComponent<platform::BoxCollider>();
  zone.isTrigger = true;
  zone.size = data.barn.zoneSize;
  zone.center = {0, data.barn.zoneSize.y / 2 - 0.5f, 0};
  auto& barnListener = stack->AddComponent<Velbrook::CollisionListener>();
  auto& moneyBarn = stack->AddComponent<MoneyBarn>();
  moneyBarn.collisionListener = &barnListener;
  moneyBarn.moneyPrefab = MoneyBlockTemplate(data.barn.pieces);
  moneyBarn.maxHeight = data.barn.maxHeight;
  auto pallet = Mat("Pallet", "lit", {0.7f, 0.52f, 0.33f});
  Part(stack, "Pallet", "rounded_box", pallet, {0, 0.05f, 0},
       {0.6f * static_cast<float>(data.barn.columns) + 0.3f, 0.1f, 0.45f * static_cast<float>(data.barn.rows) + 0.3f});
  for (int r = 0; r < data.barn.rows; ++r)
    for (int c = 0; c < data.barn.columns; ++c) {
      GameObject* slot = scene.CreateObject("Slot", stack);
      slot->transform().SetLocalPosition({(static_cast<float>(c) - (data.barn.columns - 1) * 0.5f) * 0.6f, 0.12f,
                                          (static_cast<float>(r) - (data.barn.rows - 1) * 0.5f) * 0.45f});
      moneyBarn.spawnPositions.push_back(slot);
    }
  props::WorldImage(stack, "Zone", "ring", {0, 0.03f, 0}, {3.0f, 3.0f}, {0.45f, 0.85f, 0.4f, 0.6f}, false)
      .SetFillAmount(1);

  // Where the workers sell: a crate by the barn door.
  GameObject* sell = scene.CreateObject("SellPoint", world);
  sell->transform().SetPosition(data.workers.sellPoint);
  auto crate = Mat("Crate", "lit", {0.78f, 0.6f, 0.38f});
  Part(sell, "Crate", "rounded_box", crate, {0.9f, 0.3f, 0.3f}, {0.7f, 0.6f, 0.7f});

  // The workers zone: hovering opens the upgrades panel.
  GameObject* workersZone = scene.CreateObject("WorkersZone", world);
  workersZone->transform().SetPosition(data.workers.zone);
  props::ZoneModel(workersZone, {0.98f, 0.8f, 0.35f, 1}, "worker");
  auto& workersTrigger = workersZone->AddComponent<platform::BoxCollider>();
  workersTrigger.isTrigger = true;
  workersTrigger.size = {2.4f, 8, 2.4f};
  workersTrigger.center = {0, 3.5f, 0};
  auto& workersListener = workersZone->AddComponent<Velbrook::CollisionListener>();
  auto& workersZoneComponent = workersZone->AddComponent<WorkersZoneComponent>();
  workersZoneComponent.collisionListener = &workersListener;
  auto& workersRing =
      props::WorldImage(workersZone, "Ring", "ring", {0, 0.12f, 0}, {2.8f, 2.8f}, {1.0f, 0.85f, 0.25f, 1}, false);
  workersRing.fillMethod = platform::Image::FillMethod::Radial360;
  workersRing.SetFillAmount(0);
  workersZoneComponent.fillImage = &workersRing;

  // The zone beside the flask: hovering buys the next cloud level.
  GameObject* upgradeZone = scene.CreateObject("CloudUpgradeZone", world);
  upgradeZone->transform().SetPosition(data.flaskUpgrades.zone);
  props::ZoneModel(upgradeZone, {0.55f, 0.75f, 1.0f, 1}, "cloud");
  auto& upgradeTrigger = upgradeZone->AddComponent<platform::BoxCollider>();
  upgradeTrigger.isTrigger = true;
  upgradeTrigger.size = {2.4f, 8, 2.4f};
  upgradeTrigger.center = {0, 3.5f, 0};
  auto& upgradeListener = upgradeZone->AddComponent<Velbrook::CollisionListener>();
  auto& flaskZone = upgradeZone->AddComponent<WaterFlaskUpgradeZone>();
  flaskZone.collisionListener = &upgradeListener;
  auto& upgradeRing =
      props::WorldImage(upgradeZone, "Ring", "ring", {0, 0.12f, 0}, {2.8f, 2.8f}, {1.0f, 0.85f, 0.25f, 1}, false);
  upgradeRing.fillMethod = platform::Image::FillMethod::Radial360;
  upgradeRing.SetFillAmount(0);
  flaskZone.fillImage = &upgradeRing;
  GameObject* price = scene.CreateObject("Price", upgradeZone);
  price->transform().SetLocalPosition({0, 1.5f, 0});
  const float priceScale = props::DepthScale(data, price->transform().position());
  price->transform().SetLocalScale({priceScale, priceScale, priceScale});
  props::WorldImage(price, "Coin", "coin", {-0.55f, 0, 0}, {0.56f, 0.56f}, {1, 1, 1, 1}, true);
  auto& priceText = props::WorldLabel(price, "Cost", {-0.17f, 0, 0}, props::kPriceSize, {1, 1, 1, 1});
  priceText.align = platform::TextLabel::Align::Left;
  props::KeepOnScreen(price, Vector2{3.6f, 1.0f} * priceScale);
  props::LiftOverCloud(price, 1.4f);
  flaskZone.costText = &priceText;
  flaskZone.upgradePs = &props::Burst(upgradeZone, "UpgradeBurst", {0.6f, 0.85f, 1.0f, 1}, 30);

  // The upgrades panel, opened at the workers zone: the crew's three upgrades and the water side's.
  GameObject* panel = scene.CreateObject("UpgradesPanel", spine.screenPanel);
  // A dim backdrop over the whole screen behind it: no world label shows through beside the panel,
  // and a tap beside the panel closes it, as the X does (the panel says so at its foot). A finger
  // still down from steering when the panel opens steers nothing until it is lifted: the joystick
  // is off while the panel is open. The sheet takes the taps that miss its buttons.
  const props::ModalFrame frame = props::ModalPanel(panel, {940, 1400});
  props::PanelText(panel, "Hint", kUpgradesPanelHint, {0, -630, 0}, 44, false);
  props::PanelText(panel, "Title", "Upgrades", {0, 580, 0}, 72, true);
  auto& close = props::CloseButton(panel, {385, 585, 0}, 80);
  auto closePanel = [] {
    if (auto* boot = Velbrook::Bootstrap::Instance)
      if (boot->GameData() && boot->GameData()->inputSystem)
        boot->GameData()->inputSystem->DisableWorkersUpgradePanel();
  };
  close.onClick.Subscribe(closePanel);
  frame.backdrop->onClick.Subscribe(closePanel);
  const Color crewBadge{0.95f, 0.68f, 0.25f, 1}, waterBadge{0.3f, 0.55f, 0.9f, 1};
  UpgradeUiRefs* countRow = UpgradeRow(panel, 415, "Workers", "worker", crewBadge, true);
  UpgradeUiRefs* speedRow = UpgradeRow(panel, 245, "Speed", "star", crewBadge, false);
  UpgradeUiRefs* capacityRow = UpgradeRow(panel, 75, "Capacity", "crop_wheat", crewBadge, false);
  UpgradeUiRefs* cloudRow = UpgradeRow(panel, -115, "Cloud", "cloud", waterBadge, true);
  UpgradeUiRefs* flaskRow = UpgradeRow(panel, -285, "Flask", "drop", waterBadge, false);
  UpgradeUiRefs* refillRow = UpgradeRow(panel, -455, "Refill", "heart", waterBadge, false);
  panel->SetActive(false);

  // Systems: the water upgrades set the cloud's and the flask's values, so they start right after
  // the flask; hiring reads the bed list, filled by the garden start-up.
  auto& water = AddSystem<WaterFlaskUpgradeSystem>(state, "WaterFlaskUpgradeSystem");
  water.waterFlaskUpgradeZone = &flaskZone;
  water.cloudSpaceUpgrade.upgradeUiRefs = cloudRow;
  water.waterAmountUpgrade.upgradeUiRefs = flaskRow;
  water.waterGainUpgrade.upgradeUiRefs = refillRow;
  CopyRecord(data.flaskUpgrades.cloud, *water.cloudSpaceUpgrade.upgradeData);
  CopyRecord(data.flaskUpgrades.amount, *water.waterAmountUpgrade.upgradeData);
  CopyRecord(data.flaskUpgrades.gain, *water.waterGainUpgrade.upgradeData);

  auto& hire = AddSystem<WorkerUpgradeSystem>(state, "WorkerUpgradeSystem");
  hire.workerPrefab = WorkerTemplate(data);
  hire.workersZoneComponent = &workersZoneComponent;
  hire.sellPosition = sell;
  hire.countUpgrade.upgradeUiRefs = countRow;
  hire.efficentUpgrade.upgradeUiRefs = speedRow;
  hire.stackUpgrade.upgradeUiRefs = capacityRow;
  CopyRecord(data.workers.count, *hire.countUpgrade.upgradeData);
  CopyRecord(data.workers.efficiency, *hire.efficentUpgrade.upgradeData);
  CopyRecord(data.workers.capacity, *hire.stackUpgrade.upgradeData);

  auto& open = AddSystem<OpenUpgradesSystem>(state, "OpenUpgradesSystem");
  open.WorkersUpgradePanel = panel;
  open.workersZoneFillImage = workersZoneComponent.fillImage;
  if (auto* input = scene.FindObjectOfType<InputSystem>(true)) input->workerUpgradesPanel = panel;

  // The first worker already works on the farm.
  if (data.workers.firstWorker) {
    GameObject* first = scene.Instantiate(hire.workerPrefab, data.workers.zone + Vector3{-1.2f, 0, 0.4f},
                                          platform::Quaternion::Euler(0, 180, 0), world);
    // Placed on the farm from the start, it knows the sell point already; hired workers are told
    // it when they are made.
    first->GetComponent<WorkerComponent>()->sellPoint = sell;
  }
}

}  // namespace level

namespace level {

platform::Template WorkerTemplate(const LevelData& data) {
  const float speed = data.workers.moveSpeed;
  const float swing = data.workers.swingSeconds;
  return platform::Template{
      "Worker", [speed, swing](GameObject& root) {
        platform::Scene& scene = root.scene();
        auto& worker = root.AddComponent<WorkerComponent>();
        auto& animator = root.AddComponent<platform::Animator>();
        worker.movement.moveSpeed = speed;
        worker.animations.animator = &animator;
        worker.animations.swingSeconds = swing;

        auto skin = Mat("Skin", "lit", {1.0f, 0.82f, 0.66f});
        auto shirt = Mat("Shirt", "lit", {0.28f, 0.55f, 0.92f});
        auto pants = Mat("Pants", "lit", {0.3f, 0.35f, 0.5f});
        auto hat = Mat("Hat", "lit", {0.98f, 0.83f, 0.35f});
        auto wood = Mat("Handle", "lit", {0.6f, 0.42f, 0.25f});
        auto steel = Mat("Blade", "lit", {0.82f, 0.86f, 0.92f});
        auto bag = Mat("Backpack", "lit", {0.62f, 0.4f, 0.22f});

        GameObject* body = props::WorkerBody(root, skin, shirt);
        Part(body, "HatBrim", "cylinder", hat, {0, 1.45f, 0}, {0.62f, 0.04f, 0.62f});
        Part(body, "HatTop", "cylinder", hat, {0, 1.55f, 0}, {0.34f, 0.2f, 0.34f});
        props::WorkerLegs(body, pants);

        // The backpack on the worker's back (blocks pile up in it).
        GameObject* pack = scene.CreateObject("Backpack", body);
        pack->transform().SetLocalPosition({0, 0.72f, -0.32f});
        Part(pack, "Bag", "rounded_box", bag, {0, 0, 0.06f}, {0.42f, 0.42f, 0.14f});
        worker.workerBackpack = &pack->AddComponent<WorkerBackpack>();

        // The scythe: its arm swings it through the bed in front of the worker. A worker stops within
        // 0.6 of its target, itself within 0.3 of the bed's middle in x and z, facing the target; the
        // blade's box reaches half a unit ahead of the arm and sweeps 45 degrees to either side, so it
        // always reaches into the bed the worker came for (its bought trigger is 1.8 wide) and, with
        // beds 2.4 apart, never into a neighbouring one (farm_test.cpp checks both on the farm).
        GameObject* arm = scene.CreateObject("ScytheArm", body);
        arm->transform().SetLocalPosition({0.25f, 0.85f, 0.1f});
        auto& sweep = arm->AddComponent<platform::AnimatedPart>();
        sweep.parameter = "Harvesting";
        sweep.axis = {0, 1, 0};
        sweep.amplitude = 45;
        sweep.cyclesPerSecond = 1.0f / swing;
        sweep.phase = 0.75f;  // the blade is fully forward at the swing's hit point, half way through
        Part(arm, "Handle", "cylinder", wood, {0.0f, -0.12f, 0.22f}, {0.06f, 0.6f, 0.06f}, {70, 0, 0});
        Part(arm, "Blade", "cube", steel, {0.1f, -0.24f, 0.46f}, {0.34f, 0.04f, 0.1f}, {0, 25, 0});
        GameObject* blade = scene.CreateObject("BladeBox", arm);
        blade->transform().SetLocalPosition({0.0f, -0.5f, 0.5f});
        auto& box = blade->AddComponent<platform::BoxCollider>();
        box.size = {0.5f, 1.2f, 0.5f};
        auto& scythe = blade->AddComponent<WorkerScythe>();
        scythe.Worker = &worker;
        worker.scythe = &scythe;

        worker.upgradePs = &props::Burst(&root, "UpgradeBurst", {1.0f, 0.92f, 0.45f, 1}, 24);
      }};
}

}  // namespace level
