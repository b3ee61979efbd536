// Records shaped like the game's saved player record, shared by the serialization tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serialization/fields.h"

namespace serialization_test {

// A configuration asset, saved by name through a FieldCodec.
struct PlantAsset {
  std::string name;
};
// As inline variables these are one object across all including files, so pointers to them can be
// compared by address.
inline const PlantAsset kTomato{"Tomato"};
inline const PlantAsset kCarrot{"Carrot"};

// Matches by name and returns the address of the shared constant, never a copy. An unknown name
// gives nullptr.
inline const PlantAsset* FindPlant(const std::string& name) {
  for (const PlantAsset* p : {&kTomato, &kCarrot}) {
    if (p->name == name) return p;
  }
  return nullptr;
}

struct UpgradeData {
  int upgradeCost = 0;
  int level = 1;
  int maxLevel = 10;
  float upgradeIncreaseRate = 0;
  // The visitor receives a key and a reference to the member, so the same list can serve a reader
  // that assigns and a writer that only looks.
  template <class V>
  void Fields(V& v) {
    v("upgradeCost", upgradeCost);
    v("level", level);
    v("maxLevel", maxLevel);
    v("upgradeIncreaseRate", upgradeIncreaseRate);
  }
};

struct GardenBedData {
  bool IsBought = false;
  int Cost = 10;
  float WaterTime = 0;
  // Not owned: it points at one of the constants above and is saved as text through the FieldCodec
  // at the end of the file.
  const PlantAsset* PlantData = nullptr;
  template <class V>
  void Fields(V& v) {
    v("IsBought", IsBought);
    v("Cost", Cost);
    v("WaterTime", WaterTime);
    v("PlantData", PlantData);
  }
};

struct PlayerData {
  int waterWorkersCount = 0;
  bool VibrationsEnabled = true;
  int WorkersAttackSpeedPercent = 100;
  std::shared_ptr<UpgradeData> efficentUpgradeData;
  // Three states must survive a save: no list, an empty list, and a list whose entries may
  // themselves be null.
  std::optional<std::vector<std::shared_ptr<GardenBedData>>> GardenBedDatas;
  std::optional<std::vector<int>> boughtGardens;
  std::vector<float> timeToWater;
  std::vector<std::string> tags;
  std::vector<bool> flags;
  double playTime = 0;
  std::string name;
  int Money = 25;
  template <class V>
  void Fields(V& v) {
    v("waterWorkersCount", waterWorkersCount);
    v("VibrationsEnabled", VibrationsEnabled);
    v("WorkersAttackSpeedPercent", WorkersAttackSpeedPercent);
    v("efficentUpgradeData", efficentUpgradeData);
    v("GardenBedDatas", GardenBedDatas);
    v("boughtGardens", boughtGardens);
    v("timeToWater", timeToWater);
    v("tags", tags);
    v("flags", flags);
    v("playTime", playTime);
    v("name", name);
    v("Money", Money);
  }
};

// A record far from the defaults: nested records, an array of records with a null entry,
// negative numbers, awkward floats, text that needs escaping.
inline PlayerData FullPlayer() {
  PlayerData p;
  p.waterWorkersCount = -3;
  p.VibrationsEnabled = false;
  // The lowest int, written as a subtraction because 2147483648 alone does not fit in an int.
  p.WorkersAttackSpeedPercent = -2147483647 - 1;
  p.efficentUpgradeData = std::make_shared<UpgradeData>(UpgradeData{250, 7, 12, 1.15f});
  p.GardenBedDatas.emplace();
  for (int i = 0; i < 4; ++i) {
    auto bed = std::make_shared<GardenBedData>();
    bed->IsBought = i % 2 == 0;
    bed->Cost = 10 + 7 * i;
    // Gives -0.0, -0.1, -0.2 and -0.3. The first is a negative zero, which compares equal to 0 and
    // so loses its sign unnoticed unless the bits are checked.
    bed->WaterTime = -0.1f * static_cast<float>(i);
    bed->PlantData = i == 1 ? &kCarrot : &kTomato;
    p.GardenBedDatas->push_back(bed);
  }
  p.GardenBedDatas->push_back(nullptr);
  p.boughtGardens.emplace();  // present but empty
  p.timeToWater = {0.1f, -2.5f, 1e-30f, 3.4e38f, -0.0f};
  // C3 A9 is a two-byte UTF-8 letter; the 't' after it is not a hex digit, so it ends the escape.
  p.tags = {"", "snow \"cloud\"", "\xC3\xA9t\xC3\xA9\n"};
  p.flags = {true, false, true};
  // Has more digits than a float can hold, so a detour through float would show.
  p.playTime = 12345.678901234567;
  p.name = "Farmer";
  p.Money = 2147483647;
  return p;
}

}  // namespace serialization_test

template <>
struct platform::FieldCodec<const serialization_test::PlantAsset*> {
  // The view points into the asset's own name, so it is valid only while the asset lives. A null
  // pointer gives an empty view, which matches neither asset and so reads back as null.
  static std::string_view ToString(const serialization_test::PlantAsset* const& p) {
    return p ? std::string_view(p->name) : std::string_view();
  }
  static void FromString(const std::string& s, const serialization_test::PlantAsset*& p) {
    // Always assigns, so an unknown name clears the pointer instead of leaving the earlier value
    // in place.
    p = serialization_test::FindPlant(s);
  }
};
