// InitializeIndexGardenBedSystem: brings the farm up at every launch. When it is created it fixes
// the frame rate and the tween capacity and, while the tutorial has never been completed, empties
// the preferences store so that an unfinished first run starts over. At init it publishes the
// cloud and the beds in the game data, numbers the beds, creates the saved bed entries on the very
// first launch, restores bed progress from them on later launches, prices the beds and opens the
// fields that have enough beds bought and restores the watering-worker zones. It reports the launch
// ("session_" + the count of earlier starts) and starts the first-run tutorial while it has not been
// completed.
#pragma once

#include <string_view>
#include <vector>

#include "framework/data/plant_data.h"
#include "framework/states/game_system.h"
#include "platform/core/math.h"

class CultureGarden;
class GardenBedComponent;
class FarmZone;

class InitializeIndexGardenBedSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(InitializeIndexGardenBedSystem)

  // The crop of each bed, by bed index, captured before the restore.
  std::vector<PlantData*> plantDatas;
  platform::Color wateredColor{};
  // Every field in the scene, in hierarchy order.
  std::vector<CultureGarden*> gardens;
  // Every watering-worker zone in the scene, in hierarchy order.
  std::vector<FarmZone*> waterWorkerZones;

  // The created step: frame rate, tween capacity, first-launch check.
  void Awake() override;
  // The start-up sequence.
  void OnInit() override;

  // Puts four fully grown plants on a bed.
  void Spawn(GardenBedComponent* bed);
  // Writes the log line "+++ GA Event: <value>", then sends the analytics design event.
  void Event(std::string_view value);

 private:
  void InitFirstTime();
  // Gives the zones a saved game has no record for their starting records.
  void AddMissingZoneRecords();
  void LoadSavedValues();
  void UpdatePriceText(int index);
};
