// WaterWorkerComponent: a water worker, bought at a water worker zone. It claims the nearest bought
// bed that is dry and not growing, walks there, turns and waters it (its watering counts like the
// cloud's: the bed's saved watering time runs up and the bed's own completion starts the crop),
// takes the next bed, and after a set number of beds walks home to its zone and refills, with a
// small progress bar over its head. Its level raises the beds per refill, the walking and the
// watering speed, and shortens the refill.
//
// All its logic runs in its own frame step and two timed routines (watering, refilling).
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"

namespace platform {
class Animator;
class Canvas;
class Image;
class ParticleSystem;
}  // namespace platform

class GardenBedComponent;
class WaterWorkerZone;

class WaterWorkerComponent : public platform::Component {
 public:
  // --- fields, in the order of the description -------------------------------------------------
  // Beds watered since the last refill.
  int wateredGardensCount = 0;
  // True while the watering routine runs, and while the refill routine runs.
  bool watering = false;
  bool reloading = false;
  // Editor-set: beds per refill, refill seconds and walking speed at level 0.
  int maxGardensToWater = 3;
  float reloadTime = 4;
  float moveSpeedDef = 2;
  // Editor-set: the worker's animator ("Running", "Watering").
  platform::Animator* animator = nullptr;
  // Editor-set: extra beds per refill, and refill seconds saved, per level.
  int maxGardensGainPerLevel = 1;
  float reloadDecrasePerLevel = 0.5f;
  // Walking speed gained per level: 8 % of the base speed (set by Init).
  float moveSpeedGainPerLevel = 0;
  // Watering speed factor (set by ApplyLevel) and what each level adds to it.
  float wateringTime = 1;
  float wateringTimeIncreasePerLevel = 0.08f;
  // The refill progress bar (fill 0..1) and its canvas, shown only while refilling.
  platform::Image* fillImage = nullptr;
  platform::Canvas* canvas = nullptr;
  // The bed claimed now, or none.
  GardenBedComponent* targetGardenBed = nullptr;
  // The shared list GameData.GardenBedComponents; not owned.
  const std::vector<GardenBedComponent*>* gardenBeds = nullptr;
  // The zone that bought this worker: its position is home.
  WaterWorkerZone* workerZone = nullptr;
  // Where the worker walks to refill.
  platform::Vector3 reloadPos{};
  // Current walking speed, beds per refill and refill seconds (set by ApplyLevel).
  float moveSpeed = 0;
  int maxGardensToWaterUpgraded = 0;
  float reload = 0;
  // Played each time a level is applied.
  platform::ParticleSystem* upgradePs = nullptr;
  // Bias added to the facing direction (set by Init).
  platform::Vector3 offset{};

  // --- the look and the figures -----------------------------------------------------------------
  // Drops falling from the watering can while the worker waters (its emission is on only then).
  platform::ParticleSystem* wateringPs = nullptr;
  // Beds whose watering this worker finished itself, since it was made (a figure of the run).
  int completedWaterings = 0;

  // --- operations -------------------------------------------------------------------------------
  // Start-up, right after the zone made the worker: level values, home, the first bed.
  void Init(int level, WaterWorkerZone* waterWorkerZone);
  // The values of `level` (beds per refill, refill seconds, walking and watering speed); plays
  // upgradePs.
  void ApplyLevel(int level);
  // Chooses and claims the nearest dry bought bed nobody else claimed (nothing while watering or
  // once the refill count is reached).
  void SetClosestGardenBed();

  // --- life cycle -------------------------------------------------------------------------------
  // The frame tick: walk to the bed, water it, walk home, refill.
  void Update() override;

 private:
  // The way the last step faced, and whether the worker was left facing as before (nobody
  // watched the step).
  platform::Vector3 facing_{};
  bool facingBehind_ = false;
  void RandomReloadPosition();
  void Move(platform::Vector3 target);
  void GoHome();
  platform::Routine Reload();
  platform::Routine WateringGarden();
  void StopWatering();
  void ReleaseClaim();

  platform::RoutineHandle wateringRoutine_;
  platform::RoutineHandle reloadRoutine_;
};
