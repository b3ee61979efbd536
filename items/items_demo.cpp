/*
 * Connects a saved inventory to the collect and craft buttons. Start loads the save, reads the
 * definitions and initialises the inventory with them before wiring the buttons, since lookups
 * find nothing until Init has run. isInited is set last: it lets Update refresh the craft button,
 * item views link to their items, and OnDestroy save.
 */
#include "items/items_demo.h"

#include "framework/data/save_extension.h"
#include "platform/log/log.h"
#include "platform/render/button.h"

namespace Snippets::Items::Demo {

using Velbrook::SaveExtension;

void ItemsDemo::LoadInventory() {
  ItemsInventory loaded;
  std::string error;
  switch (SaveExtension::TryLoad(saveKey, loaded, &error)) {
    case SaveExtension::LoadStatus::Loaded:
      inventory = loaded;
      return;
    case SaveExtension::LoadStatus::Missing:
      inventory = ItemsInventory{};
      return;
    case SaveExtension::LoadStatus::Damaged: {
      // The damaged data is set aside before the empty inventory takes over, because OnDestroy
      // later saves under the same key.
      std::string backup = SaveExtension::KeepDamaged(saveKey);
      platform::Log::Error("The saved inventory could not be read (" + error + "). It was kept under the key \"" +
                           backup + "\" and the inventory starts empty.");
      inventory = ItemsInventory{};
      return;
    }
  }
}

void ItemsDemo::Start() {
  LoadInventory();
  configs_ = LoadItemConfigs(resourcesPath);
  inventory.Init(configs_);

  // A button whose item the inventory does not know stays off; the lookup has said why.
  auto known = [this](const std::shared_ptr<Item>& item) { return item && inventory[item->Id()] != nullptr; };
  auto wire = [this, &known](platform::Button* button, const std::shared_ptr<Item>& item) {
    if (!button) return;
    button->interactable = known(item);
    if (button->interactable) button->onClick.Subscribe([this, item] { inventory.Add(*item); }, this);
  };
  wire(getStoneButton, stone);
  wire(getWoodButton, wood);
  canCraft_ = known(pick);
  // known(item) stands on the left so that it runs for every ingredient: each one the inventory
  // lacks is logged, even after canCraft_ has become false.
  for (const auto& item : requiredToGetPick) canCraft_ = known(item) && canCraft_;
  if (craftPickaxeButton) {
    craftPickaxeButton->onClick.Subscribe([this] { Craft(); }, this);
    craftPickaxeButton->interactable = canCraft_ && inventory.IsEnough(requiredToGetPick);
  }
  isInited = true;
}

void ItemsDemo::Craft() {
  // Nothing is checked here: the step relies on the button being interactable only while the whole
  // recipe is held and pick is a known item, which also rules out a null pick.
  inventory.Subtract(requiredToGetPick);
  inventory.Add(*pick);
}

void ItemsDemo::Update() {
  if (!isInited || !craftPickaxeButton) return;
  craftPickaxeButton->interactable = canCraft_ && inventory.IsEnough(requiredToGetPick);
}

void ItemsDemo::OnDestroy() {
  // A screen that never started has nothing of its own to save, and must not overwrite the save.
  if (isInited) SaveExtension::Save(inventory, saveKey);
}

}  // namespace Snippets::Items::Demo
