#include "workers/worker_upgrade_system.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "garden/garden_signals.h"
#include "platform/loop/engine.h"
#include "platform/random/random.h"
#include "platform/render/button.h"
#include "platform/scene/game_object.h"
#include "player/input_system.h"
#include "workers/worker_component.h"
#include "workers/workers_zone_component.h"

void WorkerUpgradeSystem::Awake() {
  platform::Signals::Get<HarvestableBedsSignal>().Subscribe(
      [this] {
        if (game) WorkerComponent::RetargetIdle(game->Workers);
      },
      this);
}

void WorkerUpgradeSystem::OnInit() {
  if (player->WorkersAttackSpeedPercent < 100) player->WorkersAttackSpeedPercent = 100;
  InitWorkers();
  InitUpgrades();
  game->WorkersZoneComponent = workersZoneComponent;
  // The farm was restored before (the garden start-up inits first), but a worker that started
  // before the game did chose its bed while nothing was grown: every worker looks again now, so a
  // restored grown bed is harvested like one that grew during play.
  WorkerComponent::RetargetIdle(game->Workers);
}

void WorkerUpgradeSystem::InitWorkers() {
  game->Workers.clear();
  if (WorkerComponent* present = scene().FindObjectOfType<WorkerComponent>()) game->Workers.push_back(present);
  countUpgrade.workersCount = static_cast<int>(game->Workers.size());
  // The upgrades' values as they stand now, before their Init derives them from the levels.
  for (const platform::Ref<WorkerComponent>& ref : game->Workers) {
    WorkerComponent* worker = ref.Get();
    if (!worker || !worker->gameObject()->activeInHierarchy()) continue;
    worker->IncreaseAttackSpeed(efficentUpgrade.attackSpeedPercent);
    worker->SetMaxStack(stackUpgrade.maxStack);
  }
}

void WorkerUpgradeSystem::InitFirstTime() {
  if (player->InitWorkerUpgrades) return;
  player->InitWorkerUpgrades = true;
  player->countUpgradeData = countUpgrade.upgradeData;
  player->efficentUpgradeData = efficentUpgrade.upgradeData;
  player->stackUpgradeData = stackUpgrade.upgradeData;
  Velbrook::Bootstrap::SaveGame();
}

void WorkerUpgradeSystem::LoadSavedValues() {
  countUpgrade.UseSavedRecord(player->countUpgradeData);
  stackUpgrade.UseSavedRecord(player->stackUpgradeData);
  efficentUpgrade.UseSavedRecord(player->efficentUpgradeData);
}

void WorkerUpgradeSystem::InitUpgrades() {
  InitFirstTime();
  LoadSavedValues();

  upgrades.clear();
  upgrades.push_back(&countUpgrade);
  upgrades.push_back(&efficentUpgrade);
  upgrades.push_back(&stackUpgrade);
  for (::Upgrade* u : upgrades) u->Init();

  // The workers adopted above were given the values the upgrades held before Init (the editor's
  // defaults). Give them the values of the saved levels too, as every hired worker gets them;
  // otherwise an adopted worker ignores every bought level until the next purchase (and, with a
  // capacity of 0, never harvests at all).
  for (const platform::Ref<WorkerComponent>& ref : game->Workers) {
    WorkerComponent* worker = ref.Get();
    if (!worker || !worker->gameObject()->activeInHierarchy()) continue;
    worker->IncreaseAttackSpeed(efficentUpgrade.attackSpeedPercent);
    worker->SetMaxStack(stackUpgrade.maxStack);
  }

  // Hire the workers the saved level asks for beyond those already there.
  const int present = static_cast<int>(game->Workers.size());
  for (int i = present; i < countUpgrade.workersCount; ++i) SpawnWorker();

  if (countUpgrade.button) countUpgrade.button->onClick.Subscribe([this] { Upgrade(&countUpgrade, this); }, this);
  if (efficentUpgrade.button)
    efficentUpgrade.button->onClick.Subscribe([this] { Upgrade(&efficentUpgrade, this); }, this);
  if (stackUpgrade.button) stackUpgrade.button->onClick.Subscribe([this] { Upgrade(&stackUpgrade, this); }, this);
}

platform::Vector3 WorkerUpgradeSystem::HomeOffset(int n, float randomX, float randomZ) {
  // Four places a row, 0.9 apart (a worker is 0.5 wide), filled from the middle outwards; the
  // rows stand 1.7 and 2.5 behind the zone's middle, beyond its icon (0.6 from the middle) and
  // its blade's reach (a resting blade lies 0.6 in front of its worker).
  static constexpr float kColumns[4] = {-0.45f, 0.45f, -1.35f, 1.35f};
  const int slot = n < 0 ? 0 : n;
  const int row = (slot / 4) % 2;
  const float x = kColumns[slot % 4];
  const float z = 1.7f + 0.8f * static_cast<float>(row);
  return {x + randomX * kSpawnJitter, 0, z + randomZ * kSpawnJitter};
}

void WorkerUpgradeSystem::SpawnWorker() {
  const float dx = platform::Random::Range(-1.0f, 1.0f);
  const float dz = platform::Random::Range(-1.0f, 1.0f);
  const platform::Vector3 at =
      workersZoneComponent->transform().position() + HomeOffset(static_cast<int>(game->Workers.size()), dx, dz);
  platform::GameObject* go = scene().Instantiate(workerPrefab, at, platform::Quaternion::Euler(0, -180, 0));
  WorkerComponent* worker = go->GetComponentInChildren<WorkerComponent>(true);
  worker->IncreaseAttackSpeed(efficentUpgrade.attackSpeedPercent);
  worker->SetMaxStack(stackUpgrade.maxStack);
  worker->SetSellPosition(sellPosition);
  game->Workers.push_back(worker);
  onWorkerBought.Invoke();
}

void WorkerUpgradeSystem::OnUpdate() {
  // The panel's buttons and finger are set again in the first frame someone watches.
  if (!platform::Engine::Watched()) return;
  const bool tutorialDone = game->completedTutorial;
  // Once the tutorial is over the count upgrade's finger stays hidden (when it has one).
  if (tutorialDone) upgrades[0]->HideTutorialFinger();

  for (::Upgrade* u : upgrades) {
    if (!u->button) continue;
    u->button->interactable = player->Money >= u->upgradeData->upgradeCost;
    if (u->AtMaximum()) u->button->interactable = false;
  }

  // During the tutorial only the hiring button works, and only while nobody has been hired.
  if (!tutorialDone) {
    if (countUpgrade.button && countUpgrade.upgradeData->level >= 1) countUpgrade.button->interactable = false;
    if (efficentUpgrade.button) efficentUpgrade.button->interactable = false;
    if (stackUpgrade.button) stackUpgrade.button->interactable = false;
  }
}

void WorkerUpgradeSystem::Upgrade(::Upgrade* upgrade, WorkerUpgradeSystem* upgradeSystem) {
  upgrade->LevelUp(upgradeSystem);
  if (game->completedTutorial) {
    char id[96];
    game->Event(::Upgrade::AnalyticsId(upgrade->analyticsName, upgrade->upgradeData->level, id));
  } else if (game->inputSystem) {
    game->inputSystem->DisableWorkersUpgradePanel();
  }
}
