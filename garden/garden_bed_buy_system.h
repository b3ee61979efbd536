// GardenBedBuySystem: buys a garden bed while the cloud hovers over it. The bed's ring fills for a
// second, then the price is paid coin by coin from the player's money on an even schedule; the
// last coin makes the bed bought, reprices its field and starts the rain on it. Leaving the bed
// drains the ring and stops the payment; what was paid stays with the bed.
#pragma once

#include "framework/states/game_system.h"
#include "platform/core/event.h"
#include "platform/routines/routine.h"

namespace platform {
class Image;
}

class GardenBedComponent;

class GardenBedBuySystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(GardenBedBuySystem)

  // Seconds the payment of a whole price takes, before the size term.
  float timeToBuy = 0;
  // The running payment routine, or none.
  platform::RoutineHandle dropCoins;
  // The bed the cloud is over, or none.
  GardenBedComponent* gardenBedComponent = nullptr;
  // Invoked when a bed has been bought.
  platform::Event<> onBuy;

  void OnInit() override;

  void WaitForBuying(GardenBedComponent* bed);
  platform::RoutineHandle FillStartBuying();
  void WaitForStopBuying();
  platform::RoutineHandle StopFilling();
  void Buy();
  void StopBuying();
  // Reprices every bed from its base price and the beds bought in its field.
  void UpdatePrice();

  platform::Routine Filling(platform::Image* image);
  platform::Routine FillBack(platform::Image* image);
  platform::Routine DropCoins();

 private:
  void CompletePurchase(GardenBedComponent& bed);
};
