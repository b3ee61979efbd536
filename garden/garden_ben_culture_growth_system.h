// GardenBenCultureGrowthSystem: grows the crop of a freshly watered bed. Four small plants sprout
// on the bed's planting spots and grow over about GrowthTime seconds while the bed's tint fades
// back from the watered colour; then the bed can be harvested and idle workers look for work.
#pragma once

#include "framework/states/game_system.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"

class GardenBedComponent;

class GardenBenCultureGrowthSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(GardenBenCultureGrowthSystem)

  // The last planting spot used, and the bed being planted.
  platform::Vector3 spawnPosition{};
  GardenBedComponent* currentGardenBad = nullptr;

  void OnInit() override;

  // Plants a growing crop on the bed (the listener of CultureGrowthSignal).
  void Spawn(GardenBedComponent* bed);
  // The growth routine: fades the tint back to white over `time` seconds, then the crop is grown.
  platform::Routine ChangeMaterialToDry(GardenBedComponent* bed, float time);
  void CompleteGrowing(GardenBedComponent* bed);
  // Sends every idle harvest worker to look for the nearest grown bed.
  void RetargetWorkers();
};
