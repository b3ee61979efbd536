// ItemsInventory: one item per definition, saved as the list of its items. Uninitialised (no map
// of items) until Init, which links saved items to their definitions by id and adds an empty item
// for every definition that has none yet. Items whose definition is gone stay, with their amounts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/item.h"
#include "items/item_config.h"

class ItemsInventory {
 public:
  using ItemList = std::vector<std::shared_ptr<Item>>;

  // The saved content, in creation order; absent in a new inventory.
  std::optional<ItemList> itemsToSave;

  void Init(const std::vector<std::shared_ptr<ItemConfig>>& configs);
  bool IsInitialized() const { return items.has_value(); }

  // The item of that id, or none (with an error line) when the inventory is not initialised or
  // holds no such item.
  Item* operator[](const std::string& id);
  const Item* operator[](const std::string& id) const;

  // On the inventory's item of the same id; an unknown id changes nothing (the lookup reports it).
  // Lists are of shared items (empty entries are skipped).
  void Add(const Item& item);
  void Add(const ItemList& list);
  void Subtract(const Item& item);
  void Subtract(const ItemList& list);

  bool IsEnough(const Item& item) const;
  // False at the first item that is not enough.
  bool IsEnough(const ItemList& list) const;
  // Lists every item that is not enough, in order; true when there is none.
  bool IsEnough(const ItemList& list, ItemList& missingItems) const;

  // Relinks the item of the definition's id, or creates it with amount 0.
  void CreateOrInitItem(const std::shared_ptr<ItemConfig>& config);

  template <class V>
  void Fields(V& v) {
    v("itemsToSave", itemsToSave);
  }

 private:
  std::optional<std::map<std::string, std::shared_ptr<Item>, std::less<>>> items;
};
