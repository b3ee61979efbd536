// Builds the items demonstration: a scene of its own (not the farm) with a camera, a screen
// canvas and the crafting screen: stone, wood and pickaxe rows with their buttons.
#pragma once

#include "platform/scene/scene.h"

namespace Snippets::Items::Demo {
class ItemsDemo;
}

namespace level {

// The screen's values, as a designer would set them.
inline constexpr float kDemoStonePerPress = 1;
inline constexpr float kDemoWoodPerPress = 1;
inline constexpr float kDemoPickaxeStone = 3;
inline constexpr float kDemoPickaxeWood = 2;

// Call with no build open.
Snippets::Items::Demo::ItemsDemo& BuildItemsDemo(platform::Scene& scene);

}  // namespace level
