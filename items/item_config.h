// ItemConfig: the definition of one kind of item (stone, wood, ...): its icon, its template
// object, and an optional cap on the amount an item may hold. Its id is the asset's name.
//
// Definitions are small JSON files in a resource folder; the file name without ".json" is the id:
//
//   {
//     "hasMaxValue": true,
//     "maxValue": 10,
//     "icon": [ {"sprite": "circle", "color": [0.6, 0.6, 0.65], "offset": [0, -10], "size": [70, 60]} ]
//   }
//
// Every key is optional (no icon layers draws nothing; no cap by default). An icon is drawn in a
// box of 100 x 100 units centred on its object: each layer is one UI image of the renderer's
// sprites ("circle", "rounded_rect", "square", "star", ...) at `offset` with `size`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"

struct ItemIconLayer {
  std::string sprite = "square";
  platform::Color color{1, 1, 1, 1};
  platform::Vector2 offset{0, 0};
  platform::Vector2 size{100, 100};
};
using ItemIcon = std::vector<ItemIconLayer>;

class ItemConfig {
 public:
  std::string name;  // the asset's name, empty for a definition made without one
  ItemIcon icon;
  platform::Template prefab;  // the item's template object (the definition files set none)
  bool hasMaxValue = false;
  float maxValue = 0;

  const std::string& Id() const { return name; }
  const ItemIcon& Icon() const { return icon; }
  const platform::Template& Prefab() const { return prefab; }
  bool HasMaxValue() const { return hasMaxValue; }
  float MaxValue() const { return maxValue; }
};

// Reads one definition file's text. On failure returns null and says what is wrong in `error`,
// naming the value ("maxValue: expected a number from 0 to 1000000000, found \"ten\"").
std::shared_ptr<ItemConfig> ReadItemConfig(std::string_view id, const std::string& text, std::string& error);

// Every definition in the resource folder `resourcePath`, in file name order. A file that cannot
// be read is left out with an error line naming it and the problem; the others still load.
std::vector<std::shared_ptr<ItemConfig>> LoadItemConfigs(std::string_view resourcePath);
