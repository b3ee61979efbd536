/*
 * Turns enter and leave signals into two hold-to-open rings that take one second to fill or empty.
 * The ring image itself holds the progress, so a change of direction carries on from the amount
 * reached, and the stored handles let each direction stop the other. When Filling finds its ring
 * full it calls OpenUpgrades, where a null panel selects the cloud purchase.
 */
#include "upgrades/open_upgrades_system.h"

#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "platform/render/image.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "player/input_system.h"
#include "upgrades/water_flask_upgrade_system.h"
#include "upgrades/water_flask_upgrade_zone.h"

void OpenUpgradesSystem::OnInit() {
  platform::Signals::Get<BuyingWorkerSignal>().Subscribe([this] { OpenWorkers(); }, this);
  platform::Signals::Get<StopBuyingWorkerSignal>().Subscribe([this] { CloseWorkers(); }, this);
  platform::Signals::Get<OpenWaterUpgradesSignal>().Subscribe([this] { OpenWater(); }, this);
  platform::Signals::Get<CloseWaterUpgradesSignal>().Subscribe([this] { CloseWater(); }, this);
}

// Zone and system are tested before the record is read through them, so OpenWater and OpenUpgrades
// may use both once this returns true. A balance equal to the cost is enough: 50 pays for 50.
bool OpenUpgradesSystem::CanPayCloudUpgrade() const {
  const WaterFlaskUpgradeZone* zone = game->WaterFlaskUpgradeZone;
  // A cloud at its maximum level is not sold again: the ring stays empty.
  return zone && zone->upgradeSystem && !zone->upgradeSystem->cloudSpaceUpgrade.AtMaximum() &&
         player->Money >= zone->upgradeSystem->cloudSpaceUpgrade.upgradeData->upgradeCost;
}

void OpenUpgradesSystem::OpenWorkers() {
  if (!workersZoneFillImage) return;
  // No money condition: the panel opens whatever the balance.
  openWorkers = FillOpenUpgrades(WorkersUpgradePanel, workersZoneFillImage, closeWorkers);
}

void OpenUpgradesSystem::CloseWorkers() {
  if (!workersZoneFillImage) return;
  closeWorkers = StopFilling(workersZoneFillImage, openWorkers);
}

void OpenUpgradesSystem::OpenWater() {
  // Unaffordable at entry: the ring does not fill, and an emptying ring goes on emptying.
  if (!CanPayCloudUpgrade()) return;
  openWater = FillOpenUpgrades(nullptr, game->WaterFlaskUpgradeZone->fillImage, closeWater);
}

// The balance is not tested here: it may have dropped since the ring began to fill, and the ring
// must still empty.
void OpenUpgradesSystem::CloseWater() {
  if (!game->WaterFlaskUpgradeZone) return;
  closeWater = StopFilling(game->WaterFlaskUpgradeZone->fillImage, openWater);
}

platform::RoutineHandle OpenUpgradesSystem::FillOpenUpgrades(platform::GameObject* panel, platform::Image* image,
                                                             platform::RoutineHandle fillBack) {
  // Both routines change the same fill amount, so one left running would work against the other.
  if (fillBack) StopCoroutine(fillBack);
  return StartCoroutine(Filling(panel, image));
}

platform::RoutineHandle OpenUpgradesSystem::StopFilling(platform::Image* image, platform::RoutineHandle fill) {
  if (fill) StopCoroutine(fill);
  return StartCoroutine(FillBack(image));
}

void OpenUpgradesSystem::OpenUpgrades(platform::GameObject* panel) {
  if (panel) {
    InputSystem::Disable();
    panel->SetActive(true);
    return;
  }
  // The flask zone tests the balance again: it may have dropped while the ring filled.
  if (CanPayCloudUpgrade()) game->WaterFlaskUpgradeZone->upgradeSystem->UpgradeCloudAmount();
}

// Adds the frame time, so a ring left at 0.4 needs 0.6 seconds more. The full test comes on the
// next pass: with frames of 0.25 s an empty ring reaches 1 in four steps and opens on the fifth.
platform::Routine OpenUpgradesSystem::Filling(platform::GameObject* panel, platform::Image* image) {
  for (;;) {
    if (image->fillAmount() < 1.0f) {
      image->SetFillAmount(image->fillAmount() + platform::Time::deltaTime());
      co_await platform::NextFrame{};
    } else {
      OpenUpgrades(panel);
      co_return;
    }
  }
}

platform::Routine OpenUpgradesSystem::FillBack(platform::Image* image) {
  // An empty ring ends the routine at once, without waiting a frame.
  while (image->fillAmount() > 0.0f) {
    image->SetFillAmount(image->fillAmount() - platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
}
