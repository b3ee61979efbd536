#include "workers/worker_component.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "garden/garden_bed_component.h"
#include "garden/plant_block.h"
#include "platform/core/whole_numbers.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "workers/worker_backpack.h"
#include "workers/worker_scythe.h"

namespace {

Velbrook::GameData* Game() { return Velbrook::Bootstrap::CurrentGameData(); }

// The player record's count of money not collected yet (crops carried, money at the barn).
void AddUncollected(int amount) {
  if (Velbrook::PlayerData* p = Velbrook::Bootstrap::CurrentPlayerData())
    p->UncollectedMoney = platform::AddSaturated(p->UncollectedMoney, amount);
}

void PlayEffect(platform::ParticleSystem* ps) {
  if (ps) ps->Play();
}

// The scythe's box, looked up if the scythe has not started yet.
platform::BoxCollider* Blade(WorkerScythe* scythe) {
  if (!scythe) return nullptr;
  if (!scythe->boxCollider) scythe->boxCollider = scythe->gameObject()->GetComponent<platform::BoxCollider>();
  return scythe->boxCollider;
}

}  // namespace

void WorkerComponent::Awake() {
  // This points at the shared list itself, so beds added later are seen too.
  if (Velbrook::GameData* game = Game()) gardenBeds = &game->GardenBedComponents;
  baseAttackSpeed = 1;
  // References a template may leave to be found: the parts on the worker's own objects.
  if (!workerBackpack) workerBackpack = gameObject()->GetComponentInChildren<WorkerBackpack>(true);
  if (!scythe) scythe = gameObject()->GetComponentInChildren<WorkerScythe>(true);
  if (scythe && !scythe->Worker) scythe->Worker = this;
  if (!animations.animator) animations.animator = gameObject()->GetComponentInChildren<platform::Animator>(true);
  animations.Bind();
}

void WorkerComponent::Start() {
  // Must come before SetClosestGardenBed, which falls back to this position when there is no bed
  // to cut.
  spawnPos = transform().position();
  PlayEffect(upgradePs);
  SetClosestGardenBed();
}

void WorkerComponent::Update() {
  if (!harvesting) movement.Move(*this, targetMovePos);
}

void WorkerComponent::LateUpdate() { animations.FireSwingEvents(*this); }

void WorkerComponent::EnableScythe() {
  if (platform::BoxCollider* box = Blade(scythe)) box->SetEnabled(true);
}

void WorkerComponent::DisableScythe() {
  if (platform::BoxCollider* box = Blade(scythe)) box->SetEnabled(false);
}

void WorkerComponent::SetSellPosition(platform::GameObject* point) {
  sellPoint = point;
  if (!point) return;
  // The point object itself is shifted, up to 0.6 either way on x and z, and later targets read
  // its new position.
  platform::Transform& t = point->transform();
  platform::Vector3 p = t.position();
  const float dx = platform::Random::Range(-0.6f, 0.6f);
  const float dz = platform::Random::Range(-0.6f, 0.6f);
  t.SetPosition({p.x + dx, p.y, p.z + dz});
}

void WorkerComponent::IncreaseAttackSpeed(int percent) {
  PlayEffect(upgradePs);
  attackSpeedPercent = percent;
  // Base speed 1 at 140 percent gives 1.4.
  animations.SetAttackAnimationSpeed(baseAttackSpeed * static_cast<float>(percent) / 100.0f);
}

void WorkerComponent::SetMaxStack(int value) {
  PlayEffect(upgradePs);
  maxStack = value * 4;
}

void WorkerComponent::Run() { animations.EnableRunning(); }

void WorkerComponent::StartHarvesting() {
  harvesting = true;
  animations.SetAttackAnimationSpeed(baseAttackSpeed * static_cast<float>(attackSpeedPercent) / 100.0f);
  animations.DisableRunning();
  animations.EnableHarvesting();
}

void WorkerComponent::CollectCulture(PlantBlock* block, int cost) {
  currentStack += 1;
  animations.DisableHarvesting();
  targetMovePos = SellPointPosition();
  moneyFromBlocks += cost;
  AddUncollected(cost);
  if (!block) return;
  block->backpack = workerBackpack;
  if (workerBackpack) workerBackpack->pickedBlocks += 1;
}

void WorkerComponent::TargetPositionReached() {
  using platform::Vector3;
  if (atSpawn) {
    animations.DisableRunning();
    return;
  }
  // Home is where an empty-handed worker stops: every hire moves the shared sell point a little,
  // and one that came to lie within reach of home would otherwise keep a worker there with its
  // crops (and, its backpack full, with nothing more to do) for good.
  if (currentStack == 0 && Vector3::Distance(targetMovePos, spawnPos) < 1.0f) {
    atSpawn = true;
    animations.DisableRunning();
    return;
  }
  if (Vector3::Distance(targetMovePos, SellPointPosition()) < 2.0f) {
    SellCulture();
    return;
  }
  if (Vector3::Distance(targetMovePos, spawnPos) > 2.0f && !startedHarvestingAtThisPoint) {
    StartHarvesting();
    startedHarvestingAtThisPoint = true;
  }
}

void WorkerComponent::SellCulture() {
  // Emptied first, so that the search at the end finds room for another crop.
  currentStack = 0;
  targetMovePos = spawnPos;
  // What the backpack held becomes what the sale puts on the barn's stack.
  AddUncollected(-moneyFromBlocks);
  Velbrook::GameData* game = Game();
  // During the tutorial a sale pays a fixed 50, whatever was carried.
  if (!game || game->completedTutorial) {
    platform::Signals::Get<SpawnMoneySignal>().Dispatch(moneyFromBlocks);
  } else {
    onCultureSell.Invoke();
    platform::Signals::Get<SpawnMoneySignal>().Dispatch(50);
  }
  // Cleared only after the amount has been subtracted and dispatched above.
  moneyFromBlocks = 0;
  if (workerBackpack) workerBackpack->SellBlocks(sellPoint);
  SetClosestGardenBed();
}

void WorkerComponent::NothingLeftToCut(GardenBedComponent* bed) {
  DisableScythe();
  // If the claim is on another bed, only the blade goes off; this bed's flag is left alone.
  if (claimedGardenBed.Get() != bed) return;
  bed->GardenBedData->Harvesting = false;
  bed->HarvestStateChanged();
  // Without this, SetClosestGardenBed would return at once and the worker would get no new target.
  runningToCulture = false;
  SetClosestGardenBed();
}

void WorkerComponent::DisableHarvesting() {
  harvesting = false;
  animations.DisableHarvesting();
  // A blade cuts only while its worker stands swinging at its bed, never on the way.
  DisableScythe();
}

void WorkerComponent::SetClosestGardenBed() {
  // A worker with a claim keeps it; choosing again would leave the first bed marked as taken.
  if (runningToCulture) return;
  claimedGardenBed = nullptr;  // a worker not going for a bed holds no claim
  DisableHarvesting();
  targetMovePos = GetClosestGardenPos();
  startedHarvestingAtThisPoint = false;
}

void WorkerComponent::CultureCollected() {
  runningToCulture = false;
  SetClosestGardenBed();
}

// Workers already walking to a bed keep their target, because SetClosestGardenBed returns early
// for them.
void WorkerComponent::RetargetIdle(const std::vector<platform::Ref<WorkerComponent>>& workers) {
  for (const platform::Ref<WorkerComponent>& ref : workers)
    if (WorkerComponent* worker = ref.Get(); worker && !worker->harvesting) worker->SetClosestGardenBed();
}

platform::Vector3 WorkerComponent::GetClosestGardenPos() {
  using platform::Vector3;
  // A worker that woke before the game data existed binds the shared bed list now.
  if (!gardenBeds)
    if (Velbrook::GameData* game = Game()) gardenBeds = &game->GardenBedComponents;

  // The nearest grown bed nobody has claimed, while there is room for its crop.
  GardenBedComponent* found = gardenBeds && currentStack < maxStack
                                  ? GardenBedComponent::NearestHarvestable(*gardenBeds, transform().position())
                                  : nullptr;
  if (found) {
    // Marked at once, so that the next worker to search in the same frame passes this bed over.
    found->GardenBedData->Harvesting = true;
    found->HarvestStateChanged();
    claimedGardenBed = found;
    runningToCulture = true;
    atSpawn = false;
    const float dx = platform::Random::Range(-0.3f, 0.3f);
    const float dz = platform::Random::Range(-0.3f, 0.3f);
    return found->transform().position() + Vector3{dx, 0, dz};
  }
  // With 4 of 4 blocks the worker goes to sell; with 2 of 4 it does so only when no bed was found.
  return currentStack > 0 ? SellPointPosition() : spawnPos;
}

platform::Vector3 WorkerComponent::SellPointPosition() const {
  return sellPoint ? sellPoint->transform().position() : spawnPos;
}
