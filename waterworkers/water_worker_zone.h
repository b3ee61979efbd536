// WaterWorkerZone: a marked spot where the player buys a water worker and later levels it up. The
// zones form a chain: a zone shows up once the previous zone's worker has been bought, offers its
// worker once the player owns enough beds, and after the purchase every three further beds bought
// make the next level available, up to the zone's last level. Buying is standing in the zone: a
// ring fills in a second, then the money flows in coin by coin over a time that grows with the
// price. Leaving stops the payment; what was paid stays with the zone.
//
// The zone's progress is its saved record (`data`), the element at `index` of
// PlayerData.waterWorkerZoneData. The zone's own start (listener, bed-purchase signal, price)
// runs before the garden start-up calls Init: Bootstrap starts after every other component.
#pragma once

#include <memory>

#include "framework/data/water_worker_zone_data.h"
#include "garden/farm_zone.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace platform {
class GameObject;
class Image;
class TextLabel;
class Transform;
}  // namespace platform
namespace Velbrook {
class CollisionListener;
}

class WaterWorkerComponent;

class WaterWorkerZone : public platform::Component, public FarmZone {
 public:
  // --- fields, in the order of the description (editor-set unless said otherwise) --------------
  // The zone's record: the editor's starting values until Init, then its element of the player
  // record (the same object; every change of it is saved with the next save).
  std::shared_ptr<WaterWorkerZoneData> data = std::make_shared<WaterWorkerZoneData>();
  // The ring that fills while the cloud stands in the zone.
  platform::Image* fillImage = nullptr;
  // What is still to pay for the worker (buy view), beds still to buy before it is offered
  // (closed view), what is still to pay for the next level (upgrade view).
  platform::TextLabel* costText = nullptr;
  platform::TextLabel* gardensBeforeUnlock = nullptr;
  // The words under that number: "more beds", or "more bed" when one is left.
  platform::TextLabel* gardensBeforeUnlockCaption = nullptr;
  platform::TextLabel* upgradeCostText = nullptr;
  // The zone's place in the chain, 0-based; also its element in PlayerData.waterWorkerZoneData.
  int index = 0;
  // The three displays, and the zone's whole display (holds the three and the ring).
  platform::GameObject* closedView = nullptr;
  platform::GameObject* buyView = nullptr;
  platform::GameObject* upgradeView = nullptr;
  platform::GameObject* globalView = nullptr;
  // The water worker template, copied when the worker is bought or restored.
  platform::Template waterWorkerPrefab;
  // The worker's price, and the base of the upgrade prices.
  int defaultCost = 100;
  // Run time: the full price of the purchase in progress.
  int cost = 0;
  // Beds the player must own before the worker is offered.
  int gardensToOpen = 0;
  // Run time: the zone's worker once it exists, the payment routine and the ring routine.
  WaterWorkerComponent* waterWorker = nullptr;
  platform::RoutineHandle buyCoroutine;
  platform::RoutineHandle fill;
  // Run time: the trigger relay on the zone's own object.
  Velbrook::CollisionListener* collisionListener = nullptr;

  // --- the look ---------------------------------------------------------------------------------
  // The level the next upgrade brings, in the upgrade view (optional).
  platform::TextLabel* upgradeLevelText = nullptr;

  // --- operations -------------------------------------------------------------------------------
  // Restores the zone from the saved record (the garden start-up calls it once per zone, after
  // the zone has started).
  void Init() override;
  const std::shared_ptr<WaterWorkerZoneData>& ZoneRecord() const override { return data; }
  // The amount still to pay for the purchase in progress.
  int Remaining() const;

  // --- life cycle -------------------------------------------------------------------------------
  // The zone's own start work: its trigger relay, the bed-purchase signal, the worker's price.
  void Start() override;

 private:
  // The closed view's count of beds still to buy, and its words.
  void ShowBedsToGo();
  void StartWork();
  void Enable(platform::GameObject* view);
  void EnableZone();
  void DisableZone();
  void BoughtGarden();
  void UnlockBuying();
  void EnableUpgrades();
  void UpdateUpgradeCost();
  void TriggerEnter(platform::Transform* other);
  void TriggerExit(platform::Transform* other);
  platform::Routine Filling(platform::Image* image);
  platform::Routine FillBack(platform::Image* image);
  platform::Routine Buy();
  platform::Routine BuyUpgrade();
  // The payment schedule Buy and BuyUpgrade share; `upgrade` picks the label and the completion.
  platform::Routine Pay(bool upgrade);
  void CompleteBuy();
  void CompleteUpgrade();
  void StopBuying();
  void Upgrade();
  void SpawnWaterWorker();
  // The record of the zone before this one in the chain, or null.
  const WaterWorkerZoneData* PreviousRecord() const;
  void ShowRemaining(platform::TextLabel* label) const;

  bool started_ = false;
  bool listening_ = false;
};
