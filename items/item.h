// Item: an amount of one kind of item (a float, optionally capped by its definition), with the
// arithmetic an inventory needs and a callback on every change. Saved by id and amount; the
// definition is linked again by id when an inventory is initialised.
#pragma once

#include <memory>
#include <string>

#include "items/item_config.h"
#include "platform/core/event.h"

class Item {
 public:
  Item() = default;
  explicit Item(std::shared_ptr<ItemConfig> config);
  Item(std::shared_ptr<ItemConfig> config, float amount);
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  const std::shared_ptr<ItemConfig>& Config() const { return config; }
  void SetConfig(std::shared_ptr<ItemConfig> value);

  float Count() const { return count; }
  // The definition's id when there is a definition, otherwise the stored id.
  const std::string& Id() const;

  // Adds `amount` (which may be negative); a capped item stays within [0, maxValue].
  void Add(float amount);
  void Add(const Item& other);
  // Takes `amount` away when at least that much is held (never below 0); otherwise changes
  // nothing and writes an error line.
  void Subtract(float amount);
  void Subtract(const Item& other);
  // Whether at least `amount` is held.
  bool CompareCount(float amount) const;
  bool CompareCount(const Item& other) const;
  // Whether both items are of the same definition; otherwise writes an error line.
  bool IsTheSameItemType(const Item& other) const;

  // Called with the new amount after each change.
  platform::Event<float> OnValueChanged;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("count", count);
  }

 private:
  void Notify();

  std::shared_ptr<ItemConfig> config;
  mutable std::string id;
  float count = 0;
};
