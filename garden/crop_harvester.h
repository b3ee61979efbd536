// CropHarvester and CropBlade: what a garden bed knows of whoever cuts its crop. The harvest
// workers sit above the garden: a worker is a CropHarvester, its scythe a CropBlade, and a bed
// reaches them through these only.
#pragma once

class GardenBedComponent;
class PlantBlock;

class CropHarvester {
 public:
  // The bed the harvester has claimed, or null.
  virtual GardenBedComponent* ClaimedGardenBed() const = 0;
  // A hit landed: the blade stops cutting until the next swing.
  virtual void DisableScythe() = 0;
  // The harvester's own bed has nothing left to cut: it goes elsewhere.
  virtual void NothingLeftToCut(GardenBedComponent* bed) = 0;
  // One block of the collected crop, worth `cost`, is handed to the harvester.
  virtual void CollectCulture(PlantBlock* block, int cost) = 0;
  // The crop of its bed is collected and handed over: the harvester looks for the next bed.
  virtual void CultureCollected() = 0;

 protected:
  ~CropHarvester() = default;
};

// The component on a blade's object: a bed's trigger recognises it and counts a hit for its
// harvester.
class CropBlade {
 public:
  virtual ~CropBlade() = default;
  virtual CropHarvester* Harvester() const = 0;
};
