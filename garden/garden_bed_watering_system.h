// GardenBedWateringSystem: the cloud's rain on garden beds. Up to ten beds under the cloud are
// watered at once, each by its own watering routine, for the bed's TimeToWater seconds of rain;
// a finished watering starts the crop's growth.
#pragma once

#include <array>

#include "framework/states/game_system.h"
#include "platform/core/event.h"
#include "platform/routines/routine.h"

class GardenBedComponent;

class GardenBedWateringSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(GardenBedWateringSystem)

  static constexpr int kSlotCount = 10;

  // The beds under the cloud; an empty slot holds null.
  std::array<GardenBedComponent*, kSlotCount> currentGardenBeds{};
  // Invoked each time a bed's watering by the cloud completes.
  platform::Event<> onWatered;

  void OnInit() override;

  void StartWatering(GardenBedComponent* bed);
  void StopWatering(GardenBedComponent* bed);
  void CompleteWatering(GardenBedComponent* bed);
  // The bed's watering routine.
  platform::Routine Water(GardenBedComponent* bed);
};
