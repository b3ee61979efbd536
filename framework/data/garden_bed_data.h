// GardenBedData: the record of one garden bed, kept by the bed and saved in the player record.
#pragma once

#include "framework/data/plant_data.h"

struct GardenBedData {
  bool Saved = false;
  bool Harvesting = false;
  int GrowthTime = 0;
  float WaterToGrow = 0;
  float TimeToWater = 0;
  int Index = 0;
  int GardenIndex = 0;
  int Cost = 10;
  int DefaultCost = 0;
  int CurrentSpendMoney = 0;
  int CurrentSpendWater = 0;
  float WaterTime = 0;
  bool Watered = false;
  bool IsBought = false;
  bool IsGrowth = false;
  ::PlantData* PlantData = nullptr;

  template <class V>
  void Fields(V& v) {
    v("Saved", Saved);
    v("Harvesting", Harvesting);
    v("GrowthTime", GrowthTime);
    v("WaterToGrow", WaterToGrow);
    v("TimeToWater", TimeToWater);
    v("Index", Index);
    v("GardenIndex", GardenIndex);
    v("Cost", Cost);
    v("DefaultCost", DefaultCost);
    v("CurrentSpendMoney", CurrentSpendMoney);
    v("CurrentSpendWater", CurrentSpendWater);
    v("WaterTime", WaterTime);
    v("Watered", Watered);
    v("IsBought", IsBought);
    v("IsGrowth", IsGrowth);
    v("PlantData", PlantData);
  }
};
