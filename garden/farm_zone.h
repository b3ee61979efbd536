// FarmZone: what the garden start-up knows of a watering-worker zone (the zones sit in a folder
// above the garden): its record, which the player record keeps, and its start once the beds are
// restored.
#pragma once

#include <memory>

struct WaterWorkerZoneData;

class FarmZone {
 public:
  virtual ~FarmZone() = default;
  // The zone's record (its starting values before the first launch).
  virtual const std::shared_ptr<WaterWorkerZoneData>& ZoneRecord() const = 0;
  // Restores the zone from the player record; called once per zone, after the beds are restored.
  virtual void Init() = 0;
};
