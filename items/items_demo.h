// ItemsDemo: a small crafting screen on the item module. Collect stone, collect wood, and craft a
// pickaxe once the inventory holds the recipe. The inventory is loaded from the preferences store
// ("items.demo") when the screen starts, and saved there when it goes away.
#pragma once

#include <memory>
#include <vector>

#include "items/item.h"
#include "items/item_config.h"
#include "items/items_inventory.h"
#include "platform/scene/component.h"

namespace platform {
class Button;
}

namespace Snippets::Items::Demo {

class ItemsDemo : public platform::Component {
 public:
  static constexpr const char* saveKey = "items.demo";
  static constexpr const char* resourcesPath = "ItemsDemo";

  ItemsInventory inventory;
  platform::Button* getStoneButton = nullptr;
  platform::Button* getWoodButton = nullptr;
  platform::Button* craftPickaxeButton = nullptr;
  // What each button adds, and what the pickaxe costs.
  std::shared_ptr<Item> stone;
  std::shared_ptr<Item> wood;
  std::shared_ptr<Item> pick;
  ItemsInventory::ItemList requiredToGetPick;
  bool isInited = false;

  // The definitions found under resourcesPath (valid once started).
  const std::vector<std::shared_ptr<ItemConfig>>& Configs() const { return configs_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadInventory();
  void Craft();

  std::vector<std::shared_ptr<ItemConfig>> configs_;
  // False when the recipe or the pickaxe names an item the inventory does not know (its
  // definition could not be loaded): the craft button then stays off.
  bool canCraft_ = true;
};

}  // namespace Snippets::Items::Demo
