// GardenBedData: the record of one garden bed, saved in the player record.
//
// The player record's entry for a bed is the one record of that bed's progress, at every launch:
// on the very first launch the entry is the bed's own record, handed to the player record; from
// the second launch on it is the loaded entry, which takes the bed's settings from the level
// (AdoptSettingsFrom) and which the bed then works on. A change the bed makes is thus a change of
// the saved entry: there is no second copy to keep in step.
#pragma once

#include "framework/data/plant_data.h"
#include "platform/core/whole_numbers.h"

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

  // What is still to pay for the bed: its price less what has been paid towards it.
  int RemainingPrice() const { return platform::SubSaturated(Cost, CurrentSpendMoney); }
  // A price after `rises` rises of its field (one per bed bought there): each multiplies it by the
  // cost factor in floats and truncates toward zero.
  static int RaisedPrice(int price, float costFactor, int rises) {
    for (int k = 0; k < rises; ++k) price = platform::ScaleTruncated(price, costFactor);
    return price;
  }

  // The fields a restart restores: the bed's progress.
  template <class F>
  static void EachRestoredField(F&& f) {
    f(&GardenBedData::Index);
    f(&GardenBedData::CurrentSpendMoney);
    f(&GardenBedData::CurrentSpendWater);
    f(&GardenBedData::WaterTime);
    f(&GardenBedData::Watered);
    f(&GardenBedData::IsBought);
    f(&GardenBedData::IsGrowth);
  }
  // Start-up of a later launch, on the loaded entry: every field but the restored ones (the
  // settings the level gave the bed, its price and crop) from the bed's own record `level`.
  void AdoptSettingsFrom(const GardenBedData& level) {
    if (&level == this) return;
    GardenBedData progress = *this;
    *this = level;
    EachRestoredField([&](auto field) { this->*field = progress.*field; });
  }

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
