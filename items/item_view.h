// ItemView: one line of the items demonstration screen for one inventory item: its icon (drawn
// from the definition's layers once the inventory is ready) and its amount ("7 / 10" for a capped
// item), kept up to date through the item's OnValueChanged.
#pragma once

#include <string>

#include "platform/scene/component.h"

class Item;

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace Snippets::Items::Demo {

class ItemsDemo;

class ItemView : public platform::Component {
 public:
  ItemsDemo* demo = nullptr;
  std::string itemId;
  platform::TextLabel* countText = nullptr;
  platform::GameObject* icon = nullptr;  // the icon's layers are made under it

  void Update() override;

 private:
  void Link();
  void Show(float count);

  bool linked_ = false;
  Item* item_ = nullptr;
};

}  // namespace Snippets::Items::Demo
