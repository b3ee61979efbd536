#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "feedback/welcome_back_screen.h"
#include "framework/bootstrap/bootstrap.h"
#include "garden/garden_bed_component.h"
#include "money/money_barn.h"
#include "platform/input/joystick.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_world.h"
#include "platform/render/button.h"
#include "platform/time/time.h"
#include "player/input_system.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"
#include "tutorial/tutorial_arrow.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrade_ui_refs.h"
#include "upgrades/water_flask_upgrade_system.h"
#include "upgrades/water_flask_upgrade_zone.h"
#include "waterworkers/water_worker_zone.h"
#include "workers/worker_upgrade_system.h"
#include "workers/workers_zone_component.h"

namespace app {

namespace {
constexpr float kArrive = 0.25f;   // close enough to hover
constexpr float kSlowDown = 1.2f;  // ease off within this distance, so the cloud does not overshoot
constexpr double kPatience = 3.0;  // seconds without getting closer before giving a target up
constexpr double kBanTime = 15.0;
constexpr double kMoneyWait = 10.0;  // seconds a money block may wait at the barn before it is collected

// What is still to pay for a bed.
int Remaining(const GardenBedComponent* bed) { return bed->GardenBedData->RemainingPrice(); }

float FlatDistance(platform::Vector3 a, platform::Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// A water worker zone offers something when its display shows the worker or the next level.
bool Offers(const WaterWorkerZone* zone) {
  auto shown = [](const platform::GameObject* go) { return go && go->activeInHierarchy(); };
  return zone && shown(zone->globalView) && (shown(zone->buyView) || shown(zone->upgradeView));
}
}  // namespace

void Autopilot::Start() {
  banned_.reserve(16);
  thinkTimer_ = 0;
  stick_->SetScripted(true);
  stick_->SetScriptedAxes(0, 0);
}

bool Autopilot::Blocked(const GardenBedComponent* bed) const {
  double now = platform::Time::time();
  for (const Banned& b : banned_)
    if (b.bed == bed && b.until > now) return true;
  return false;
}

void Autopilot::GiveUp() {
  double now = platform::Time::time();
  banned_.erase(std::remove_if(banned_.begin(), banned_.end(), [now](const Banned& b) { return b.until <= now; }),
                banned_.end());
  if (bed_) banned_.push_back({bed_, now + kBanTime});
  goal_ = Goal::None;
  bed_ = nullptr;
}

void Autopilot::FindScene() {
  if (sceneFound_) return;
  sceneFound_ = true;
  platform::Scene& scene = this->scene();
  barn_ = scene.FindObjectOfType<MoneyBarn>();
  workerUpgrades_ = scene.FindObjectOfType<WorkerUpgradeSystem>();
  waterUpgrades_ = scene.FindObjectOfType<WaterFlaskUpgradeSystem>();
  if (barn_) barnPosition_ = barn_->transform().position();
  if (auto* zone = scene.FindObjectOfType<WorkersZoneComponent>()) workersZone_ = zone->transform().position();
  if (auto* zone = scene.FindObjectOfType<WaterFlaskUpgradeZone>()) cloudZone_ = zone->transform().position();
  // The zones that act on their own, by object (they are made with the level), so that planning
  // does not search every trigger's components.
  for (auto* zone : scene.FindObjectsOfType<WorkersZoneComponent>(true))
    workersZoneObjects_.push_back(zone->gameObject());
  for (auto* zone : scene.FindObjectsOfType<WaterFlaskUpgradeZone>(true))
    cloudZoneObjects_.push_back(zone->gameObject());
  scene.FindObjectsOfType(waterZonesToAvoid_, true);
  arrow_ = scene.FindObjectOfType<TutorialArrow>(true);
  welcome_ = scene.FindObjectOfType<WelcomeBackScreen>(true);
  waterZones_.clear();
  scene.FindObjectsOfType(waterZones_);
}

void Autopilot::SetGoal(Goal next, GardenBedComponent* bed, WaterWorkerZone* zone) {
  if (next != Goal::WaterZone) zone = nullptr;
  if (next == goal_ && bed == bed_ && zone == waterZone_) return;
  arrivedAt_ = -1;
  goal_ = next;
  bed_ = bed;
  waterZone_ = zone;
  bestDistance_ = 1e9f;
  lastProgress_ = platform::Time::time();
  if (goal_ == Goal::Collect) collectUntil_ = lastProgress_ + 2.5;
}

platform::Vector3 Autopilot::PointedAt(Velbrook::GameData& game) const {
  // The arrow lies beside what it points at, in the plane that faces the camera, pointing along
  // its -x: the thing pointed at is the nearest one ahead of its tip in that plane (as a player
  // reads it on the screen), else the tip itself.
  const platform::Transform& t = arrow_->transform();
  const platform::Vector3 tip = t.position();
  const platform::Vector3 pointing = (t.rotation() * platform::Vector3{-1, 0, 0}).Normalized();
  const platform::Vector3 normal = (t.rotation() * platform::Vector3{0, 0, 1}).Normalized();
  platform::Vector3 best = tip;
  float nearest = 3.5f;
  auto consider = [&](platform::Vector3 at) {
    platform::Vector3 d = at - tip;
    d = d - normal * platform::Vector3::Dot(d, normal);
    const float length = d.Length();
    if (length < 1e-3f || length >= nearest || platform::Vector3::Dot(d, pointing) < 0.75f * length) return;
    nearest = length;
    best = at;
  };
  for (GardenBedComponent* b : game.GardenBedComponents)
    if (b->gameObject()->activeInHierarchy()) consider(b->transform().position());
  if (game.WaterFlaskComponent) consider(game.WaterFlaskComponent->transform().position());
  if (workerUpgrades_) consider(workersZone_);
  if (barn_) consider(barnPosition_);
  return best;
}

bool Autopilot::FollowTutorial() {
  auto* boot = Velbrook::Bootstrap::Instance;
  Velbrook::GameData& game = *boot->GameData();
  if (game.completedTutorial || !arrow_) return false;
  Velbrook::PlayerData& player = *boot->PlayerData();
  PlayerComponent& cloud = *game.PlayerComponent;
  // The arrow as the player sees it: shown at a place, or away for a moment between two steps
  // (then the last place it showed still holds).
  if (arrow_->gameObject()->activeInHierarchy() && arrow_->transform().localScale().y > 0.5f) {
    tutorialPlace_ = PointedAt(game);
    haveTutorialPlace_ = true;
  }
  if (!haveTutorialPlace_) {
    SetGoal(Goal::None, nullptr);
    return true;
  }
  const platform::Vector3 place = tutorialPlace_;
  const float load = cloud.LoadFraction();
  const bool canWater = game.completetedWaterGainStep;
  platform::Vector3 target = place;
  Goal next = Goal::Follow;
  GardenBedComponent* bed = nullptr;
  for (GardenBedComponent* b : game.GardenBedComponents)
    if (b->gameObject()->activeInHierarchy() && FlatDistance(b->transform().position(), place) < 1.2f) bed = b;
  if (game.WaterFlaskComponent && FlatDistance(game.WaterFlaskComponent->transform().position(), place) < 1.5f) {
    next = Goal::Refill;
    target = game.WaterFlaskComponent->transform().position();
  } else if (workerUpgrades_ && FlatDistance(workersZone_, place) < 1.5f) {
    next = Goal::Upgrade;
    target = workersZone_;
  } else if (barn_ && FlatDistance(barnPosition_, place) < 1.5f) {
    next = Goal::Collect;
    target = barnPosition_;
  } else if (bed) {
    const GardenBedData& r = *bed->GardenBedData;
    target = bed->transform().position();
    if (!r.IsBought && player.Money >= Remaining(bed)) {
      next = Goal::Buy;
    } else if (r.IsBought && !r.Watered && !r.IsGrowth && canWater) {
      next = load > 0.12f ? Goal::Water : Goal::Refill;
      if (next == Goal::Refill && game.WaterFlaskComponent) target = game.WaterFlaskComponent->transform().position();
    }
    if (next != Goal::Buy && next != Goal::Water) bed = nullptr;
  }
  SetGoal(next, bed);
  const platform::Vector3 before = target_;
  target_ = target;
  if (!havePath_ || FlatDistance(before, target_) > 0.01f) Replan();
  return true;
}

WaterWorkerZone* Autopilot::CheapestWaterZone(int money) const {
  WaterWorkerZone* best = nullptr;
  for (WaterWorkerZone* zone : waterZones_) {
    // What the zone's label asks for; a player who cannot pay all of it is not let in.
    if (!Offers(zone) || zone->Remaining() > money) continue;
    if (!best || zone->Remaining() < best->Remaining()) best = zone;
  }
  return best;
}

Upgrade* Autopilot::CheapestUpgrade(int money) const {
  Upgrade* best = nullptr;
  auto consider = [&](const std::vector<Upgrade*>& list) {
    for (Upgrade* u : list) {
      if (!u || !u->button || !u->button->interactable || !u->upgradeData) continue;
      if (u->upgradeData->upgradeCost > money) continue;
      if (!best || u->upgradeData->upgradeCost < best->upgradeData->upgradeCost) best = u;
    }
  };
  if (workerUpgrades_) consider(workerUpgrades_->upgrades);
  if (waterUpgrades_) consider(waterUpgrades_->upgrades);
  return best;
}

void Autopilot::Think() {
  auto* boot = Velbrook::Bootstrap::Instance;
  if (!boot || !boot->GameData() || !boot->GameData()->PlayerComponent) return;
  FindScene();
  Velbrook::GameData& game = *boot->GameData();
  Velbrook::PlayerData& player = *boot->PlayerData();
  PlayerComponent& cloud = *game.PlayerComponent;
  platform::Vector3 here = cloud.transform().position();
  float load = cloud.LoadFraction();
  bool canWater = game.completedTutorial || game.completetedWaterGainStep;
  double now = platform::Time::time();
  if (FollowTutorial()) return;

  // Finish what we are doing first.
  switch (goal_) {
    case Goal::Refill:
      if (load < 0.98f) return;
      break;
    case Goal::Water:
      if (bed_ && !bed_->GardenBedData->Watered && load > 0.0f) return;
      break;
    case Goal::Buy:
      if (bed_ && !bed_->GardenBedData->IsBought && player.Money >= Remaining(bed_)) return;
      break;
    case Goal::Collect:
      // Stay until the stack is empty and the notes in flight have arrived.
      if (barn_ && (!barn_->moneyBlocks.empty() || now < collectUntil_)) return;
      break;
    case Goal::Upgrade:
      if (InputSystem::disabled || panelTimer_ > 0) return;  // the panel is open: UsePanel works it
      if (FlatDistance(here, workersZone_) > 1.0f) return;   // still on the way
      break;
    case Goal::WaterZone: {
      if (!waterZone_) break;
      const platform::Vector3 zone = waterZone_->transform().position();
      const bool offered = Offers(waterZone_);
      if (FlatDistance(here, zone) > 1.0f) {
        if (offered && player.Money >= waterZone_->Remaining()) return;  // still on the way
        break;
      }
      // In the zone: the ring fills for a second, then the coins flow in (a second and half a
      // second per 100 coins). The offer goes away once it is bought.
      if (arrivedAt_ < 0) {
        arrivedAt_ = now;
        payUntil_ = now + 2.5 + 0.005 * waterZone_->Remaining();
      }
      if (offered && now < payUntil_) return;
      arrivedAt_ = -1;
      leaveZone_ = true;
      break;
    }
    case Goal::CloudLevel:
      if (FlatDistance(here, cloudZone_) > 1.0f) return;  // still on the way
      // In the zone: the ring fills for a second and buys; then fly off.
      if (arrivedAt_ < 0) arrivedAt_ = now;
      if (now - arrivedAt_ < 1.5) return;
      arrivedAt_ = -1;
      leaveZone_ = true;
      break;
    default:
      break;
  }
  // After using a zone, leave it before deciding anything else (a ring only acts once per visit).
  if (leaveZone_) {
    bool inWorkers = sceneFound_ && workerUpgrades_ && FlatDistance(here, workersZone_) < 2.4f;
    bool inCloud = sceneFound_ && waterUpgrades_ && FlatDistance(here, cloudZone_) < 2.4f;
    bool inWaterZone = false;
    for (WaterWorkerZone* zone : waterZones_)
      inWaterZone = inWaterZone || FlatDistance(here, zone->transform().position()) < 2.4f;
    if (inWorkers || inCloud || inWaterZone) {
      // A new way to go: its progress is watched from now (the time spent in a panel does not
      // count as being stuck).
      if (goal_ != Goal::Idle) {
        bestDistance_ = 1e9f;
        lastProgress_ = now;
      }
      goal_ = Goal::Idle;
      bed_ = nullptr;
      target_ = here + platform::Vector3{0, 0, 3.2f};
      Replan();
      return;
    }
    leaveZone_ = false;
  }

  GardenBedComponent* dry = nullptr;
  GardenBedComponent* cheapest = nullptr;
  float dryDistance = 1e9f;
  for (GardenBedComponent* bed : game.GardenBedComponents) {
    if (!bed->gameObject()->activeInHierarchy() || Blocked(bed)) continue;
    const GardenBedData& r = *bed->GardenBedData;
    if (r.IsBought) {
      if (canWater && !r.Watered && !r.IsGrowth) {
        float d = FlatDistance(here, bed->transform().position());
        if (d < dryDistance) {
          dryDistance = d;
          dry = bed;
        }
      }
    } else if (player.Money >= Remaining(bed)) {
      if (!cheapest || Remaining(bed) < Remaining(cheapest)) cheapest = bed;
    }
  }
  Upgrade* upgrade = CheapestUpgrade(player.Money);
  WaterWorkerZone* zone = CheapestWaterZone(player.Money);
  int blocks = barn_ ? static_cast<int>(barn_->moneyBlocks.size()) : 0;
  // How long money has been waiting at the barn: a player does not leave it there for ever (after
  // a relaunch all that was not collected waits as one block).
  if (blocks == 0) blocksSince_ = now;
  const bool moneyWaiting = blocks >= 3 || (blocks > 0 && now - blocksSince_ > kMoneyWait);

  // What a player would do: spend money as soon as something can be bought (the cheapest first),
  // pick the money up when enough has piled up, otherwise keep the beds watered.
  Goal next = Goal::Idle;
  GardenBedComponent* bed = nullptr;
  int bedPrice = cheapest ? Remaining(cheapest) : 0;
  if (zone) {
    // A water worker, or its next level, as soon as it can be paid: a level not taken before more
    // beds are bought is lost (each level needs three beds bought after the last one).
    next = Goal::WaterZone;
  } else if (cheapest && (!upgrade || bedPrice <= upgrade->upgradeData->upgradeCost)) {
    next = Goal::Buy;
    bed = cheapest;
  } else if (upgrade) {
    // The cloud's own level is bought by hovering beside the flask; the others in the panel.
    bool cloudLevel = waterUpgrades_ && upgrade == &waterUpgrades_->cloudSpaceUpgrade;
    next = cloudLevel ? Goal::CloudLevel : Goal::Upgrade;
  } else if (moneyWaiting) {
    next = Goal::Collect;
  } else if (dry && load > 0.12f) {
    next = Goal::Water;
    bed = dry;
  } else if (dry) {
    next = Goal::Refill;
  } else if (blocks > 0) {
    next = Goal::Collect;
  } else if (load < 0.95f) {
    next = Goal::Refill;
  }
  SetGoal(next, bed, zone);
  platform::Vector3 before = target_;
  switch (goal_) {
    case Goal::Refill:
      target_ = game.WaterFlaskComponent ? game.WaterFlaskComponent->transform().position() : here;
      break;
    case Goal::Idle:
      target_ = (game.WaterFlaskComponent ? game.WaterFlaskComponent->transform().position() : here) +
                platform::Vector3{2.0f, 0, 3.0f};
      break;
    case Goal::Collect:
      target_ = barnPosition_;
      break;
    case Goal::Upgrade:
      target_ = workersZone_;
      break;
    case Goal::CloudLevel:
      target_ = cloudZone_;
      break;
    case Goal::WaterZone:
      target_ = waterZone_ ? waterZone_->transform().position() : here;
      break;
    default:
      if (bed_) target_ = bed_->transform().position();
      break;
  }
  if (!havePath_ || FlatDistance(before, target_) > 0.01f) Replan();
}

void Autopilot::UsePanel() {
  // The panel is open (input is off). Press what the player can pay, cheapest first, one button
  // a moment, then close it and fly off.
  panelTimer_ -= platform::Time::deltaTime();
  if (panelTimer_ > 0) return;
  auto* boot = Velbrook::Bootstrap::Instance;
  int money = boot->PlayerData()->Money;
  Upgrade* u = CheapestUpgrade(money);
  bool cloudLevel = u && waterUpgrades_ && u == &waterUpgrades_->cloudSpaceUpgrade;
  if (u && !cloudLevel) {
    u->button->Press();
    panelTimer_ = 0.4f;
    return;
  }
  if (boot->GameData()->inputSystem) boot->GameData()->inputSystem->DisableWorkersUpgradePanel();
  leaveZone_ = true;
  goal_ = Goal::None;
  panelTimer_ = 0;
}

void Autopilot::Replan() {
  auto* boot = Velbrook::Bootstrap::Instance;
  PlayerComponent& cloud = *boot->GameData()->PlayerComponent;
  auto& physics = platform::PhysicsWorld::Current();
  platform::Bounds me = cloud.characterMover
                            ? cloud.characterMover->WorldBounds()
                            : platform::Bounds{cloud.transform().position(), cloud.transform().position()};
  if (!plannerReady_) {
    // The planning area: everything there is to collide with, with a margin.
    platform::Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (platform::Collider* c : physics.colliders()) {
      platform::Bounds b = c->WorldBounds();
      mn = {std::min(mn.x, b.min.x), std::min(mn.y, b.min.z)};
      mx = {std::max(mx.x, b.max.x), std::max(mx.y, b.max.z)};
    }
    platform::Vector2 half{(me.max.x - me.min.x) / 2, (me.max.z - me.min.z) / 2};
    planner_.Setup({mn.x - 1, mn.y - 1}, {mx.x + 1, mx.y + 1}, half);
    plannerReady_ = true;
  }
  // Keep clear of every bed but the one we are going to, and of walls.
  planner_.ClearObstacles();
  for (GardenBedComponent* bed : boot->GameData()->GardenBedComponents)
    if (bed != bed_ && bed->gameObject()->activeInHierarchy() && bed->boxCollider)
      planner_.AddObstacle(bed->boxCollider->WorldBounds());
  FindScene();
  auto among = [](const std::vector<const platform::GameObject*>& objects, const platform::GameObject* go) {
    return std::find(objects.begin(), objects.end(), go) != objects.end();
  };
  for (platform::Collider* c : physics.colliders()) {
    if (c->isMover()) continue;  // the cloud itself
    if (!c->isTrigger) {
      planner_.AddObstacle(c->WorldBounds());
      continue;
    }
    // Zones that act on their own when hovered are avoided unless they are where we go.
    const platform::GameObject* go = c->gameObject();
    bool workersZone = among(workersZoneObjects_, go);
    bool cloudZone = among(cloudZoneObjects_, go);
    const WaterWorkerZone* waterZone = nullptr;
    for (const WaterWorkerZone* zone : waterZonesToAvoid_)
      if (zone->gameObject() == go) waterZone = zone;
    if ((workersZone && goal_ != Goal::Upgrade) || (cloudZone && goal_ != Goal::CloudLevel) ||
        (waterZone && (goal_ != Goal::WaterZone || waterZone != waterZone_)))
      planner_.AddObstacle(c->WorldBounds());
  }
  havePath_ = planner_.Plan(cloud.transform().position(), target_);
  waypoint_ = 0;
  replanTimer_ = 0.5f;
}

void Autopilot::Steer() {
  auto* boot = Velbrook::Bootstrap::Instance;
  if (!boot || !boot->GameData() || !boot->GameData()->PlayerComponent) return;
  platform::Vector3 here = boot->GameData()->PlayerComponent->transform().position();
  // Follow the planned way points; the last one is the target itself.
  platform::Vector3 aim = target_;
  bool last = true;
  if (havePath_) {
    const auto& points = planner_.waypoints();
    while (waypoint_ + 1 < points.size() && FlatDistance(here, points[waypoint_]) < 0.35f) ++waypoint_;
    if (waypoint_ < points.size()) {
      aim = points[waypoint_];
      last = waypoint_ + 1 == points.size();
    }
  }
  float dx = aim.x - here.x, dz = aim.z - here.z;
  float dist = std::sqrt(dx * dx + dz * dz);
  if (goal_ == Goal::None || (last && dist < kArrive)) {
    stick_->SetScriptedAxes(0, 0);
    return;
  }
  float speed = last ? std::min(1.0f, dist / kSlowDown) : 1.0f;
  // Never so slow that the dead zone swallows the input.
  speed = std::max(speed, stick_->deadZone * 1.5f);
  stick_->SetScriptedAxes(dx / dist * speed, dz / dist * speed);
}

void Autopilot::Update() {
  FindScene();
  // Back from an absence: read what the farm did for a second, then close the panel as a
  // player taps its X.
  if (welcome_ && welcome_->IsOpen()) {
    welcomeTimer_ += platform::Time::deltaTime();
    if (welcomeTimer_ >= 1.0f && welcome_->closeButton) welcome_->closeButton->Press();
    return;
  }
  welcomeTimer_ = 0;
  if (InputSystem::disabled) {
    // An upgrades panel covers the screen: work its buttons.
    if (goal_ != Goal::Upgrade) {
      goal_ = Goal::Upgrade;
      panelTimer_ = 0.5f;
    }
    UsePanel();
    return;
  }
  thinkTimer_ -= platform::Time::deltaTime();
  replanTimer_ -= platform::Time::deltaTime();
  if (replanTimer_ <= 0 && goal_ != Goal::None && Velbrook::Bootstrap::Instance &&
      Velbrook::Bootstrap::Instance->GameData() && Velbrook::Bootstrap::Instance->GameData()->PlayerComponent)
    Replan();
  if (thinkTimer_ <= 0) {
    thinkTimer_ = 0.2f;
    Think();
  }
  // Give up on a target we cannot get closer to.
  auto* boot = Velbrook::Bootstrap::Instance;
  if (boot && boot->GameData() && boot->GameData()->PlayerComponent && goal_ != Goal::None) {
    float dist = FlatDistance(boot->GameData()->PlayerComponent->transform().position(), target_);
    double now = platform::Time::time();
    if (dist < bestDistance_ - 0.1f || dist < kArrive * 2) {
      bestDistance_ = std::min(bestDistance_, dist);
      lastProgress_ = now;
    } else if (now - lastProgress_ > kPatience && dist > kArrive * 2) {
      GiveUp();
    }
  }
  Steer();
}

void Autopilot::FixedUpdate() { Steer(); }

void Autopilot::TracePurchases() {
  // Every purchase shows in the saved record: a bed more, an upgrade's level, a zone's worker or
  // its level. Told as "t=T bought WHAT N" (N: the new count or level), one line each; what the
  // farm held at the start (a saved game) is not told.
  Velbrook::PlayerData& player = *Velbrook::Bootstrap::Instance->PlayerData();
  const double now = platform::Time::time();
  const bool start = !told_.started;
  told_.started = true;
  auto tell = [now, start](const char* what, int& told, int value) {
    for (int n = told + 1; n <= value && !start; ++n) std::fprintf(stderr, "t=%.2f bought %s %d\n", now, what, n);
    told = std::max(told, value);
  };
  tell("bed", told_.beds, player.totalBoughtGardens);
  // Which field the bed was in: the field whose count rose (a field's count starts at 1).
  if (player.boughtGardens) {
    const std::vector<int>& fields = *player.boughtGardens;
    if (start) told_.fields.assign(fields.size(), 0);
    for (std::size_t i = 0; i < fields.size() && i < told_.fields.size(); ++i) {
      if (!start && fields[i] > std::max(told_.fields[i], 1))
        std::fprintf(stderr, "t=%.2f bought field%zu_bed %d\n", now, i, fields[i] - 1);
      told_.fields[i] = fields[i];
    }
  }
  const std::shared_ptr<UpgradeData>* upgrades[] = {&player.countUpgradeData,       &player.efficentUpgradeData,
                                                    &player.stackUpgradeData,       &player.cloudSpaceUpgradeData,
                                                    &player.waterAmountUpgradeData, &player.waterGainUpgradeData};
  static const char* names[] = {"workers", "efficiency", "capacity", "cloud", "flask", "refill"};
  for (std::size_t i = 0; i < told_.upgrades.size(); ++i)
    if (*upgrades[i]) tell(names[i], told_.upgrades[i], (*upgrades[i])->level);
  if (!player.waterWorkerZoneData) return;
  const auto& zones = *player.waterWorkerZoneData;
  for (std::size_t i = 0; i < zones.size() && i < told_.zoneWorkers.size(); ++i) {
    if (!zones[i]) continue;
    char what[24];
    std::snprintf(what, sizeof what, "zone%zu_worker", i);
    tell(what, told_.zoneWorkers[i], zones[i]->bought ? 1 : 0);
    std::snprintf(what, sizeof what, "zone%zu_level", i);
    tell(what, told_.zoneLevels[i], zones[i]->workerLevel);
  }
}

void Autopilot::LateUpdate() {
  // CLOUDACRE_TRACE_AUTOPILOT=1 prints what the autopilot is doing once a second, and every
  // purchase as it happens.
  static const bool trace = std::getenv("CLOUDACRE_TRACE_AUTOPILOT") != nullptr;
  if (!trace) return;
  auto* boot = Velbrook::Bootstrap::Instance;
  if (!boot || !boot->GameData() || !boot->GameData()->PlayerComponent || !boot->PlayerData()) return;
  TracePurchases();
  if (platform::Time::frameCount() % 60 != 0) return;
  PlayerComponent& cloud = *boot->GameData()->PlayerComponent;
  platform::Vector3 p = cloud.transform().position();
  static const char* names[] = {"none",    "refill", "water",      "buy",  "collect",
                                "upgrade", "cloud",  "water zone", "idle", "follow"};
  std::fprintf(stderr, "t=%.1f goal=%s at=(%.1f,%.1f) target=(%.1f,%.1f) water=%.2f money=%d\n", platform::Time::time(),
               names[static_cast<int>(goal_)], p.x, p.z, target_.x, target_.z, cloud.LoadFraction(),
               boot->PlayerData()->Money);
}

}  // namespace app
