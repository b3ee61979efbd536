/*
 * Shows one inventory item as icon layers and an amount text. Update polls until the demo has
 * initialised its inventory, then Link runs once: it finds the item, builds the icon, subscribes
 * to amount changes and draws the first text. After that, Show runs from the item's callback
 * rather than every frame.
 */
#include "items/item_view.h"

#include <cmath>
#include <cstdio>

#include "items/items_demo.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace Snippets::Items::Demo {

namespace {
// "7", "2.5": whole amounts without decimals.
int Format(char* out, std::size_t size, float v) {
  if (std::fabs(v - std::round(v)) < 1e-4f) return std::snprintf(out, size, "%.0f", static_cast<double>(v));
  return std::snprintf(out, size, "%.1f", static_cast<double>(v));
}
}  // namespace

void ItemView::Update() {
  if (!linked_ && demo && demo->isInited) Link();
}

void ItemView::Link() {
  // Set before the lookup, so an unknown id is tried and logged once instead of every frame.
  linked_ = true;
  item_ = demo->inventory[itemId];
  if (!item_) {
    if (countText) countText->SetText("?");
    return;
  }
  if (icon && item_->Config()) {
    for (const ItemIconLayer& layer : item_->Config()->Icon()) {
      platform::GameObject* go = scene().CreateObject(layer.sprite, icon);
      go->transform().SetLocalPosition({layer.offset.x, layer.offset.y, 0});
      auto& image = go->AddComponent<platform::Image>(layer.sprite, layer.size);
      image.SetColor(layer.color);
    }
  }
  item_->OnValueChanged.Subscribe([this](float count) { Show(count); }, this);
  Show(item_->Count());
}

void ItemView::Show(float count) {
  if (!countText) return;
  char text[64];
  int n = Format(text, sizeof text, count);
  const ItemConfig* config = item_->Config().get();
  if (config && config->HasMaxValue() && n > 0 && static_cast<std::size_t>(n) < sizeof text) {
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), " / ");
    // The separator is three characters long, so the cap starts at n + 3: for "7", n is 1 and "10"
    // is written from index 4, giving "7 / 10".
    Format(text + n + 3, sizeof text - static_cast<std::size_t>(n) - 3, config->MaxValue());
  }
  countText->SetText(text);
}

}  // namespace Snippets::Items::Demo
