/*
 * Keeps a held amount and its link to a definition. Add and a successful Subtract call Notify
 * last, so listeners receive the amount already stored; a refused Subtract notifies nobody. The
 * overloads that take another item compare ids first and then pass that item's count to the float
 * versions.
 */
#include "items/item.h"

#include <algorithm>

#include "platform/log/log.h"

Item::Item(std::shared_ptr<ItemConfig> value) { SetConfig(std::move(value)); }

Item::Item(std::shared_ptr<ItemConfig> value, float amount) : count(amount) { SetConfig(std::move(value)); }

void Item::SetConfig(std::shared_ptr<ItemConfig> value) {
  config = std::move(value);
  // A null definition leaves the stored id alone, so the item still answers to the id it had.
  if (config) id = config->Id();
}

const std::string& Item::Id() const {
  // The copy follows the definition, should the definition be renamed.
  if (config && id != config->Id()) id = config->Id();
  return id;
}

void Item::Add(float amount) {
  float previous = count;
  count += amount;
  // With a cap of 10, holding 7 and adding 5 gives 12, clamped to 10; adding -9 gives -2, clamped
  // to 0. Without a cap the plain sum stands.
  if (config && config->HasMaxValue()) count = std::clamp(previous + amount, 0.0f, config->MaxValue());
  Notify();
}

void Item::Subtract(float amount) {
  if (amount <= count) {
    count = std::max(count - amount, 0.0f);
    Notify();
    return;
  }
  platform::Log::Error(
      "You are trying to Subtract count that is bigger than count of this item. Consider using CompareCount() method "
      "before any Subtract operations. This ussue adressed to the item with id: <color=orange>" +
      Id() + "</color>");
}

bool Item::CompareCount(float amount) const { return amount <= count; }

bool Item::IsTheSameItemType(const Item& other) const {
  if (Id() == other.Id()) return true;
  platform::Log::Error("You are trying to make math operation between two items with different type.<color=orange>" +
                       Id() + "</color> and <color=orange>" + other.Id() + "</color>");
  return false;
}

void Item::Add(const Item& other) {
  if (IsTheSameItemType(other)) Add(other.count);
}

void Item::Subtract(const Item& other) {
  if (IsTheSameItemType(other)) Subtract(other.count);
}

bool Item::CompareCount(const Item& other) const { return IsTheSameItemType(other) && other.count <= count; }

void Item::Notify() {
  if (OnValueChanged.HasListeners()) OnValueChanged.Invoke(count);
}
