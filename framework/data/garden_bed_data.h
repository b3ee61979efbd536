// GardenBedData: the record of one garden bed, kept by the bed and saved in the player record.
//
// Each bed owns one record. On the very first launch the player record's entry for the bed is
// that record itself; from the second launch on the entry is a loaded copy: start-up restores the
// bed's progress from it (RestoreProgressFrom), and every change of progress is written back into
// it (WriteProgressTo, through GardenBedComponent::UpdateSavedEntry).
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
  // Start-up: the restored fields, from the bed's saved entry.
  void RestoreProgressFrom(const GardenBedData& entry) {
    EachRestoredField([&](auto field) { this->*field = entry.*field; });
  }
  // Keeps the bed's saved entry in step: the restored fields, the live price and the crop. Nothing
  // to do when the entry is this record itself (the first launch).
  void WriteProgressTo(GardenBedData& entry) const {
    if (&entry == this) return;
    EachRestoredField([&](auto field) { entry.*field = this->*field; });
    entry.Cost = Cost;
    entry.PlantData = PlantData;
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
