// PlantData: the configuration asset of one crop.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/scene.h"
#include "platform/serialization/fields.h"

struct PlantData {
  std::string name;                // the asset's name; saved records refer to the crop by it
  platform::Template plantPrefab;  // one crop plant
  platform::Template blockPrefab;  // a crop block (carries a PlantBlock)
  int cost = 10;                   // money value of one crop block
};

// A bed record refers to its crop asset; the save keeps the asset's name and the garden start-up
// puts the asset back from the scene after loading.
template <>
struct platform::FieldCodec<PlantData*> {
  static std::string_view ToString(PlantData* const& p) { return p ? std::string_view(p->name) : std::string_view(); }
  static void FromString(const std::string&, PlantData*& p) { p = nullptr; }
};
