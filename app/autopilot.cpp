#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/bootstrap/bootstrap.h"
#include "garden/garden_bed_component.h"
#include "platform/input/joystick.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_world.h"
#include "platform/loop/time.h"
#include "player/player_component.h"
#include "player/water_flask_component.h"

namespace app {

namespace {
constexpr float kArrive = 0.25f;     // close enough to hover
constexpr float kSlowDown = 1.2f;    // ease off within this distance, so the cloud does not overshoot
constexpr double kPatience = 3.0;    // seconds without getting closer before giving a target up
constexpr double kBanTime = 15.0;

float FlatDistance(platform::Vector3 a, platform::Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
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

void Autopilot::Think() {
  auto* boot = Velbrook::Bootstrap::Instance;
  if (!boot || !boot->GameData() || !boot->GameData()->PlayerComponent) return;
  Velbrook::GameData& game = *boot->GameData();
  Velbrook::PlayerData& player = *boot->PlayerData();
  PlayerComponent& cloud = *game.PlayerComponent;
  platform::Vector3 here = cloud.transform().position();
  float load = cloud.LoadFraction();
  bool canWater = game.completedTutorial || game.completetedWaterGainStep;

  // Finish what we are doing first.
  switch (goal_) {
    case Goal::Refill:
      if (load < 0.98f) return;
      break;
    case Goal::Water:
      if (bed_ && !bed_->GardenBedData->Watered && load > 0.0f) return;
      break;
    case Goal::Buy:
      if (bed_ && !bed_->GardenBedData->IsBought &&
          player.Money >= bed_->GardenBedData->Cost - bed_->GardenBedData->CurrentSpendMoney)
        return;
      break;
    default:
      break;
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
    } else if (player.Money >= r.Cost - r.CurrentSpendMoney) {
      int price = r.Cost - r.CurrentSpendMoney;
      if (!cheapest || price < cheapest->GardenBedData->Cost - cheapest->GardenBedData->CurrentSpendMoney) cheapest = bed;
    }
  }

  Goal next = Goal::Idle;
  GardenBedComponent* bed = nullptr;
  if (dry && load > 0.12f) {
    next = Goal::Water;
    bed = dry;
  } else if (dry) {
    next = Goal::Refill;
  } else if (cheapest) {
    next = Goal::Buy;
    bed = cheapest;
  } else if (load < 0.95f) {
    next = Goal::Refill;
  }
  if (next != goal_ || bed != bed_) {
    goal_ = next;
    bed_ = bed;
    bestDistance_ = 1e9f;
    lastProgress_ = platform::Time::time();
  }
  platform::Vector3 before = target_;
  if (goal_ == Goal::Refill || goal_ == Goal::Idle) {
    target_ = game.WaterFlaskComponent ? game.WaterFlaskComponent->transform().position() : here;
    if (goal_ == Goal::Idle) target_ = target_ + platform::Vector3{2.5f, 0, 2.5f};
  } else if (bed_) {
    target_ = bed_->transform().position();
  }
  if (!havePath_ || FlatDistance(before, target_) > 0.01f) Replan();
}

void Autopilot::Replan() {
  auto* boot = Velbrook::Bootstrap::Instance;
  PlayerComponent& cloud = *boot->GameData()->PlayerComponent;
  auto& physics = platform::PhysicsWorld::Current();
  platform::Bounds me = cloud.characterMover ? cloud.characterMover->WorldBounds()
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
  for (platform::Collider* c : physics.colliders())
    if (!c->isTrigger && !dynamic_cast<platform::CharacterMover*>(c)) planner_.AddObstacle(c->WorldBounds());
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

void Autopilot::LateUpdate() {
  // CLOUDACRE_TRACE_AUTOPILOT=1 prints what the autopilot is doing once a second.
  static const bool trace = std::getenv("CLOUDACRE_TRACE_AUTOPILOT") != nullptr;
  if (!trace || platform::Time::frameCount() % 60 != 0) return;
  auto* boot = Velbrook::Bootstrap::Instance;
  if (!boot || !boot->GameData() || !boot->GameData()->PlayerComponent) return;
  PlayerComponent& cloud = *boot->GameData()->PlayerComponent;
  platform::Vector3 p = cloud.transform().position();
  static const char* names[] = {"none", "refill", "water", "buy", "idle"};
  std::fprintf(stderr, "t=%.1f goal=%s at=(%.1f,%.1f) target=(%.1f,%.1f) water=%.2f money=%d\n", platform::Time::time(),
               names[static_cast<int>(goal_)], p.x, p.z, target_.x, target_.z, cloud.LoadFraction(),
               boot->PlayerData()->Money);
}

}  // namespace app
