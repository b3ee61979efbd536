// WorkerComponent: a harvest worker. It picks the nearest grown bed nobody has claimed, walks
// there, swings its scythe until the bed's crop is cut, carries the four crop blocks in its
// backpack to the sell point, turns them into money and goes for the next bed; with nothing to do
// it walks home (where it first stood) and stands still.
//
// All worker logic runs in the worker's own frame step. The worker owns its movement and
// animation helpers by value and refers to the backpack and scythe components on its own objects.
#pragma once

#include <vector>

#include "garden/crop_harvester.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "workers/worker_animations.h"
#include "workers/worker_movement.h"

namespace platform {
class GameObject;
class ParticleSystem;
}  // namespace platform

class GardenBedComponent;
class PlantBlock;
class WorkerBackpack;
class WorkerScythe;

class WorkerComponent : public platform::Component, public CropHarvester {
 public:
  // --- fields, in the order of the description -------------------------------------------------
  // Walking speed and facing bias (editor-set values).
  WorkerMovement movement;
  // Access to the worker's animator (editor-set animator).
  WorkerAnimations animations;
  // The backpack component on this worker (editor-set).
  WorkerBackpack* workerBackpack = nullptr;
  // The scythe component on this worker (editor-set).
  WorkerScythe* scythe = nullptr;
  // Played when the worker starts and whenever an upgrade is applied to it.
  platform::ParticleSystem* upgradePs = nullptr;
  // The shared list GameData.GardenBedComponents; bound when the component is created. Read only.
  const std::vector<GardenBedComponent*>* gardenBeds = nullptr;
  // Where the worker is walking now.
  platform::Vector3 targetMovePos{};
  // Where the worker stood when it started; its home.
  platform::Vector3 spawnPos{};
  // The shared sell point (its position is read); set by SetSellPosition.
  platform::GameObject* sellPoint = nullptr;
  // True while the worker stands at a bed swinging; movement is suspended.
  bool harvesting = false;
  // Guards against starting the swing twice at one target.
  bool startedHarvestingAtThisPoint = false;
  // True from the moment a bed is claimed until that bed's crop is cut.
  bool runningToCulture = false;
  // Money value of the blocks carried now (sum of the block prices).
  int moneyFromBlocks = 0;
  // Swing speed factor; 1 from creation.
  float baseAttackSpeed = 1;
  // Swing speed in percent, from the efficiency upgrade (100 until the upgrade sets it).
  int attackSpeedPercent = 100;
  // Most blocks carried before the worker must sell; 4 x the capacity level once set.
  int maxStack = 8;
  // Blocks collected since the last sale.
  int currentStack = 0;
  // True while the worker stands at home.
  bool atSpawn = true;
  // Invoked at a sale while the tutorial is not completed.
  platform::Event<> onCultureSell;
  // The bed this worker claimed (its record's Harvesting), while runningToCulture is set. Its
  // blade cuts that bed only: a neighbouring bed it sweeps through is not touched.
  platform::Ref<GardenBedComponent> claimedGardenBed;

  // --- operations -------------------------------------------------------------------------------
  // Called by the harvesting animation at each swing: the scythe's collider on.
  void EnableScythe();
  // Called by the bed on each hit: the scythe's collider off, so one swing counts once.
  void DisableScythe() override;
  // Stores `point` as the sell point and moves that shared object by (±0.6, 0, ±0.6) at random.
  void SetSellPosition(platform::GameObject* point);
  // Plays upgradePs; attackSpeedPercent = percent; "AttackSpeed" = baseAttackSpeed x percent / 100.
  void IncreaseAttackSpeed(int percent);
  // Plays upgradePs; maxStack = value x 4 (four blocks per bed).
  void SetMaxStack(int value);
  // "Running" on (for animation events; nothing in the game calls it).
  void Run();
  // Starts swinging at the bed reached.
  void StartHarvesting();
  // Takes one crop block worth `cost`: counts it, heads for the sell point, sends it to the backpack.
  void CollectCulture(PlantBlock* block, int cost) override;
  // Decides what arriving within 0.6 of the target means.
  void TargetPositionReached();
  // The blade entered the claimed bed and found nothing left to cut: the blade goes off, the
  // claim is let go and the worker looks for other work instead of swinging on for ever.
  void NothingLeftToCut(GardenBedComponent* bed) override;
  // harvesting = false; "Harvesting" off.
  void DisableHarvesting();
  // Re-targets the worker; does nothing while runningToCulture is set.
  void SetClosestGardenBed();
  // The bed this worker claimed, for the bed its blade enters.
  GardenBedComponent* ClaimedGardenBed() const override { return claimedGardenBed.Get(); }
  // The crop of the claimed bed is collected: runningToCulture off, then SetClosestGardenBed().
  void CultureCollected() override;
  // Sends every listed worker that is not harvesting to look for the nearest grown bed: when a
  // crop has grown, and once the farm has been restored at start-up (a worker that started
  // before the restore chose while nothing was grown yet).
  static void RetargetIdle(const std::vector<platform::Ref<WorkerComponent>>& workers);

  // --- life cycle -------------------------------------------------------------------------------
  // Binds gardenBeds to GameData.GardenBedComponents; baseAttackSpeed = 1.
  void Awake() override;
  // spawnPos = current position; plays upgradePs; SetClosestGardenBed().
  void Start() override;
  // Walks towards targetMovePos unless harvesting.
  void Update() override;
  // The harvesting animation's swing events (EnableScythe once per swing).
  void LateUpdate() override;

 private:
  void SellCulture();
  platform::Vector3 GetClosestGardenPos();
  // The sell point's current position (home while none is set).
  platform::Vector3 SellPointPosition() const;
};
