// GardenBedsHolderComponent: marks the scene object under which every garden bed of the farm lies
// (through its field). The start-up numbers the beds in the order they are found below it. The
// holder also keeps the harvest workers' search for grown beds over those beds.
#pragma once

#include "garden/nearest_bed_search.h"
#include "platform/scene/component.h"

class GardenBedsHolderComponent : public platform::Component {
 public:
  // The grown beds nobody has claimed, over GameData.GardenBedComponents (the list it was built
  // for, `grownGardenBedsList`); built at the first search (GardenBedComponent::NearestHarvestable).
  NearestBedSearch grownGardenBeds;
  const void* grownGardenBedsList = nullptr;
};
