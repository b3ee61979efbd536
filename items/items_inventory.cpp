/*
 * Holds the same shared items twice: in a list that is saved and in a map that finds them by id.
 * Init rebuilds the map from the list, then links or creates an item for each definition, so a
 * change made through the map also shows in the list. Add, Subtract and IsEnough find the
 * inventory's own item through operator[] and leave the arithmetic to Item.
 */
#include "items/items_inventory.h"

#include "platform/log/log.h"

void ItemsInventory::Init(const std::vector<std::shared_ptr<ItemConfig>>& configs) {
  if (!itemsToSave) itemsToSave.emplace();
  // Replaces an existing map with an empty one, so a repeated Init keeps no entries from before.
  items.emplace();
  // A save may hold empty entries or an id twice (edited by hand): the first item of an id
  // counts, the others are kept as they are.
  for (const auto& item : *itemsToSave)
    if (item) items->emplace(item->Id(), item);
  for (const auto& config : configs)
    if (config) CreateOrInitItem(config);
}

void ItemsInventory::CreateOrInitItem(const std::shared_ptr<ItemConfig>& config) {
  auto it = items->find(config->Id());
  if (it != items->end()) {
    it->second->SetConfig(config);
    return;
  }
  auto item = std::make_shared<Item>(config, 0.0f);
  items->emplace(config->Id(), item);
  // Both containers share this one object; held by the map alone, it would not be saved.
  itemsToSave->push_back(std::move(item));
}

const Item* ItemsInventory::operator[](const std::string& id) const {
  if (!items) {
    platform::Log::Error("Inventory was not initialized");
    return nullptr;
  }
  auto it = items->find(id);
  if (it == items->end()) {
    platform::Log::Error("Item with ID: " + id + " not found. Check your init function");
    return nullptr;
  }
  return it->second.get();
}

Item* ItemsInventory::operator[](const std::string& id) {
  return const_cast<Item*>(static_cast<const ItemsInventory&>(*this)[id]);
}

void ItemsInventory::Add(const Item& item) {
  if (Item* mine = (*this)[item.Id()]) mine->Add(item);
}

void ItemsInventory::Add(const ItemList& list) {
  for (const auto& item : list)
    if (item) Add(*item);
}

void ItemsInventory::Subtract(const Item& item) {
  if (Item* mine = (*this)[item.Id()]) mine->Subtract(item);
}

// Entries are taken one by one, without a check of the whole list: with 5 stone and no wood, a
// list of 3 stone and 2 wood takes the stone and refuses the wood. Callers that need all or
// nothing test IsEnough beforehand.
void ItemsInventory::Subtract(const ItemList& list) {
  for (const auto& item : list)
    if (item) Subtract(*item);
}

bool ItemsInventory::IsEnough(const Item& item) const {
  const Item* mine = (*this)[item.Id()];
  return mine && mine->CompareCount(item);
}

bool ItemsInventory::IsEnough(const ItemList& list) const {
  for (const auto& item : list)
    if (item && !IsEnough(*item)) return false;
  return true;
}

bool ItemsInventory::IsEnough(const ItemList& list, ItemList& missingItems) const {
  missingItems.clear();
  for (const auto& item : list)
    if (item && !IsEnough(*item)) missingItems.push_back(item);
  return missingItems.empty();
}
