#include "waterworkers/water_worker_component.h"

#include <memory>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "platform/core/whole_numbers.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/tweens/tweens.h"
#include "waterworkers/water_worker_zone.h"

namespace {

// Distances that end a walk: close enough to a bed to water it, close enough to home to stop.
constexpr float kWateringDistance = 1.6f;
// Must stay larger than the farthest refill spot: 0.4 in both x and z is about 0.57 from the
// zone's middle, so a worker walking to its spot does come within this distance.
constexpr float kHomeDistance = 1.0f;
// The refill spot lies up to this far from the zone's middle, in x and in z.
constexpr float kReloadSpread = 0.4f;
// The turn towards the bed when the watering starts.
constexpr float kWateringTurn = 60.0f;
constexpr float kWateringTurnSeconds = 0.5f;
// Seconds of watering a bed gets per second of a water worker's work, at watering speed 1.
constexpr float kWateringShare = 0.25f;

int RunningId() {
  static const int id = platform::Animator::StringToHash("Running");
  return id;
}
int WateringId() {
  static const int id = platform::Animator::StringToHash("Watering");
  return id;
}

}  // namespace

void WaterWorkerComponent::Init(int level, WaterWorkerZone* waterWorkerZone) {
  offset = {0.01f, 0, 0};
  // Has to be set before ApplyLevel uses it; a base speed of 2 gives 0.16 per level.
  moveSpeedGainPerLevel = moveSpeedDef / 100 * 8;
  Velbrook::GameData* game = Velbrook::Bootstrap::CurrentGameData();
  if (game) {
    gardenBeds = &game->GardenBedComponents;
    game->WaterWorkers.push_back(this);
  }
  workerZone = waterWorkerZone;
  // A harvest leaves its bed dry; a bed purchase adds a dry bed.
  platform::Signals::Get<CultureCollectedSignal>().Subscribe([this] { SetClosestGardenBed(); }, this);
  platform::Signals::Get<BoughtGardenSignal>().Subscribe([this] { SetClosestGardenBed(); }, this);
  // Must run before the bed search: until it sets maxGardensToWaterUpgraded, the limit is 0 and
  // SetClosestGardenBed returns at once.
  ApplyLevel(level);
  RandomReloadPosition();
  SetClosestGardenBed();
}

void WaterWorkerComponent::ApplyLevel(int level) {
  maxGardensToWaterUpgraded = platform::ClampToInt(static_cast<long long>(maxGardensToWater) +
                                                   static_cast<long long>(level) * maxGardensGainPerLevel);
  reload = reloadTime - static_cast<float>(level) * reloadDecrasePerLevel;
  if (!(reload > 1)) reload = 1;  // never below one second
  moveSpeed = moveSpeedDef + static_cast<float>(level) * moveSpeedGainPerLevel;
  wateringTime = 1 + static_cast<float>(level) * wateringTimeIncreasePerLevel;
  if (upgradePs) upgradePs->Play();
}

void WaterWorkerComponent::RandomReloadPosition() {
  const platform::Vector3 home = workerZone ? workerZone->transform().position() : transform().position();
  const float dx = platform::Random::Range(-kReloadSpread, kReloadSpread);
  const float dz = platform::Random::Range(-kReloadSpread, kReloadSpread);
  reloadPos = home + platform::Vector3{dx, 0, dz};
}

void WaterWorkerComponent::ReleaseClaim() {
  // The flag is cleared while the pointer still leads to the bed; a bed left flagged would be
  // skipped by every later search.
  if (targetGardenBed) targetGardenBed->waterWorkerRunning = false;
  targetGardenBed = nullptr;
}

void WaterWorkerComponent::SetClosestGardenBed() {
  if (watering || wateredGardensCount >= maxGardensToWaterUpgraded) return;
  // The worker gives up its own claim first, so that the bed it is walking to competes again
  // instead of being skipped as taken.
  if (targetGardenBed) targetGardenBed->waterWorkerRunning = false;

  using platform::Vector3;
  const Vector3 self = transform().position();
  Vector3 best{100, 100, 100};
  GardenBedComponent* found = nullptr;
  if (gardenBeds) {
    for (GardenBedComponent* bed : *gardenBeds) {
      if (!bed) continue;
      const GardenBedData& r = *bed->GardenBedData;
      if (!r.IsBought || r.Watered || r.IsGrowth || bed->waterWorkerRunning) continue;
      const Vector3 p = bed->transform().position();
      // The comparison is strict, so of two equally distant beds the earlier one in the list wins.
      if (Vector3::Distance(p, self) < Vector3::Distance(best, self)) {
        best = p;
        found = bed;
      }
    }
  }
  targetGardenBed = found;
  if (found) found->waterWorkerRunning = true;
}

void WaterWorkerComponent::Update() {
  if (facingBehind_ && platform::Engine::Watched()) {
    facingBehind_ = false;
    transform().SetForward(facing_);
  }
  if (!watering && !reloading) {
    if (targetGardenBed && wateredGardensCount < maxGardensToWaterUpgraded) {
      if (targetGardenBed->GardenBedData->Watered) {
        // Someone else (the cloud) finished the bed on the way: let it go.
        ReleaseClaim();
        return;
      }
      const platform::Vector3 bed = targetGardenBed->transform().position();
      Move(bed);
      if (platform::Vector3::Distance(transform().position(), bed) < kWateringDistance)
        wateringRoutine_ = StartCoroutine(WateringGarden());
      return;
    }
    GoHome();
    return;
  }
  if (targetGardenBed) {
    if (animator) animator->SetBool(RunningId(), false);
    return;
  }
  GoHome();
}

void WaterWorkerComponent::GoHome() {
  const platform::Vector3 home = workerZone ? workerZone->transform().position() : reloadPos;
  if (platform::Vector3::Distance(transform().position(), home) > kHomeDistance) {
    Move(reloadPos);
    return;
  }
  // Reload sets this count to 0, which keeps later frames at home from starting the refill over. A
  // worker that has watered nothing just stands there.
  if (wateredGardensCount >= 1) {
    if (reloadRoutine_) StopCoroutine(reloadRoutine_);
    reloadRoutine_ = StartCoroutine(Reload());
  }
  if (animator) animator->SetBool(RunningId(), false);
}

void WaterWorkerComponent::Move(platform::Vector3 target) {
  if (animator) animator->SetBool(RunningId(), true);
  platform::Transform& t = transform();
  const platform::Vector3 p0 = t.position();
  t.SetPosition(platform::Vector3::MoveTowards(p0, target, moveSpeed * platform::Time::deltaTime()));
  // Nothing but the look reads how a water worker faces (it carries no collider): while nobody
  // watches, it turns only in the first step somebody watches.
  facing_ = (target - p0) + offset;
  facingBehind_ = !platform::Engine::Watched();
  if (!facingBehind_) t.SetForward(facing_);
}

platform::Routine WaterWorkerComponent::WateringGarden() {
  GardenBedComponent* bed = targetGardenBed;
  const std::shared_ptr<GardenBedData> record = bed->GardenBedData;
  GardenBedData& r = *record;
  watering = true;
  platform::Transform& t = transform();
  platform::Tweens::Rotate(t, t.eulerAngles() + platform::Vector3{0, kWateringTurn, 0}, kWateringTurnSeconds)
      .Cosmetic();
  if (wateringPs) {
    wateringPs->SetEmission(true);
    wateringPs->Play();
  }
  for (;;) {
    // A bed finished meanwhile (by the cloud) gets no more water: its watering time stays 0.
    if (r.Watered) {
      StopWatering();
      co_return;
    }
    if (animator) animator->SetBool(WateringId(), true);
    platform::Show(bed->fillWaterBar, true);
    r.WaterTime += platform::Time::deltaTime() * wateringTime * kWateringShare;
    // A bed that needs no watering time is watered at once.
    const float progress = r.TimeToWater > 0 ? r.WaterTime / r.TimeToWater : 1.0f;
    // While nobody watches, the bed shows only where the watering ends.
    if (progress >= 1 || platform::Engine::Watched()) bed->UpdateView(progress);
    if (progress >= 1) {
      bed->CompleteWatering();
      ++completedWaterings;
      StopWatering();
      co_return;
    }
    co_await platform::NextFrame{};
  }
}

void WaterWorkerComponent::StopWatering() {
  GardenBedComponent* bed = targetGardenBed;
  Velbrook::Bootstrap::SaveGame();
  if (animator) animator->SetBool(WateringId(), false);
  watering = false;
  wateredGardensCount = platform::AddSaturated(wateredGardensCount, 1);
  if (wateringPs) wateringPs->SetEmission(false);
  // The turn ends with the watering: walking on faces the way walked.
  platform::Tweens::Kill(transform());
  if (bed) platform::Show(bed->fillWaterBar, false);
  ReleaseClaim();
  wateringRoutine_ = {};
  SetClosestGardenBed();
}

platform::Routine WaterWorkerComponent::Reload() {
  reloading = true;
  wateredGardensCount = 0;
  if (animator) animator->SetBool(RunningId(), false);
  if (canvas) platform::Show(canvas->gameObject(), true);
  float t = 0;
  if (fillImage) fillImage->SetFillAmount(0);
  co_await platform::NextFrame{};
  for (;;) {
    t += platform::Time::deltaTime() / reload;
    if (t >= 1) {
      // Works although reloading is still set, because the search checks only watering and the
      // count, which is 0 by now.
      SetClosestGardenBed();
      if (canvas) platform::Show(canvas->gameObject(), false);
      reloading = false;
      // Picks a new spot for the next refill.
      RandomReloadPosition();
      reloadRoutine_ = {};
      co_return;
    }
    if (fillImage) fillImage->SetFillAmount(t);
    co_await platform::NextFrame{};
  }
}
