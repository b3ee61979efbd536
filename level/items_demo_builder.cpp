/*
 * Builds a self-contained crafting screen: a root object holding a camera and a canvas, with a
 * panel of three item rows on the canvas. The ItemsDemo component is created before the rows
 * because each row's view stores its address, and the rows in turn hand back the buttons that the
 * component keeps. Label makes the texts, Row assembles one item line and Amount makes the item
 * quantities. Everything is wired while one build scope is open, and that scope lasts until the
 * function returns.
 */
#include "level/items_demo_builder.h"

#include <cstdio>
#include <memory>
#include <string>

#include "items/item.h"
#include "items/item_view.h"
#include "items/items_demo.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

namespace level {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using Snippets::Items::Demo::ItemsDemo;
using Snippets::Items::Demo::ItemView;

namespace {

const Color kInk{0.2f, 0.25f, 0.35f, 1};

// An amount of the item of that id, as the screen's editor would refer to it: by the
// definition's name (the inventory links the definition itself).
std::shared_ptr<Item> Amount(const char* id, float amount) {
  // Each call creates its own definition with just the name filled in, so two calls for "stone"
  // give two different objects. Match them by name, not by pointer.
  auto ref = std::make_shared<ItemConfig>();
  ref->name = id;
  return std::make_shared<Item>(ref, amount);
}

// The position is local to the parent. The label is returned so that callers can set what has no
// parameter here, such as bold or an outline.
platform::TextLabel& Label(GameObject* parent, const char* name, Vector2 at, const std::string& text, float size,
                           Color color, platform::TextLabel::Align align = platform::TextLabel::Align::Center) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  go->transform().SetLocalPosition({at.x, at.y, 0});
  auto& label = go->AddComponent<platform::TextLabel>(text);
  label.fontSize = size;
  label.align = align;
  label.SetColor(color);
  return label;
}

// One row: the item's icon and amount on the left, its button on the right.
platform::Button& Row(GameObject* panel, ItemsDemo& demo, float y, const char* id, const char* title,
                      const char* action, Color buttonColor) {
  // The title is for display and object names, while the id is what the view receives, so "Stone"
  // and "stone" must each be passed in their own place.
  platform::Scene& scene = panel->scene();
  GameObject* row = scene.CreateObject(std::string("Row ") + title, panel);
  row->transform().SetLocalPosition({0, y, 0});
  row->AddComponent<platform::Image>("rounded_rect", Vector2{880, 200}).SetColor({1, 1, 1, 0.95f});
  GameObject* iconBack = scene.CreateObject("IconBack", row);
  iconBack->transform().SetLocalPosition({-330, 0, 0});
  iconBack->AddComponent<platform::Image>("circle", Vector2{160, 160}).SetColor({0.88f, 0.93f, 0.98f, 1});
  // No image is added here. The empty, scaled object is handed to the row's view below.
  GameObject* icon = scene.CreateObject("Icon", iconBack);
  icon->transform().SetLocalScale({1.35f, 1.35f, 1});
  Label(row, "Name", {-220, 32}, title, 56, kInk, platform::TextLabel::Align::Left).bold = true;
  // The text starts empty, and the view gets a pointer to this label, so the label must live as
  // long as the view.
  auto& count = Label(row, "Count", {-220, -40}, "", 48, {0.3f, 0.45f, 0.65f, 1}, platform::TextLabel::Align::Left);
  count.bold = true;
  auto& view = row->AddComponent<ItemView>();
  view.demo = &demo;
  view.itemId = id;
  view.countText = &count;
  view.icon = icon;

  GameObject* buttonObject = scene.CreateObject(std::string(action) + " " + title, row);
  buttonObject->transform().SetLocalPosition({270, 0, 0});
  auto& button = buttonObject->AddComponent<platform::Button>();
  button.size = {280, 130};
  button.color = buttonColor;
  auto& text = Label(buttonObject, "Label", {0, 0}, action, 54, Color::White());
  text.bold = true;
  text.outlineWidth = 2;
  return button;
}

}  // namespace

ItemsDemo& BuildItemsDemo(platform::Scene& scene) {
  platform::Scene::BuildScope build(scene);
  GameObject* root = scene.CreateObject("ItemsDemoScene");
  auto& camera = scene.CreateObject("Main Camera", root)->AddComponent<platform::Camera>();
  camera.background = {0.98f, 0.9f, 0.72f, 1};

  GameObject* canvasObject = scene.CreateObject("Canvas", root);
  canvasObject->AddComponent<platform::Canvas>();
  auto& demo = canvasObject->AddComponent<ItemsDemo>();

  GameObject* panel = scene.CreateObject("Panel", canvasObject);
  panel->AddComponent<platform::UIAnchor>().anchor = {0.5f, 0.5f};
  panel->AddComponent<platform::Image>("rounded_rect", Vector2{960, 1200}).SetColor({0.93f, 0.96f, 1.0f, 0.97f});
  Label(panel, "Title", {0, 490}, "Crafting", 84, kInk).bold = true;
  Label(panel, "Hint", {0, 400}, "Collect stone and wood, then craft a pickaxe", 38, {0.35f, 0.45f, 0.6f, 1});

  // Rows are 200 high and their centres are 225 apart (220, -5, -230), which leaves a gap of 25. A
  // fourth row at the same spacing would land on the recipe text at -385.
  demo.getStoneButton = &Row(panel, demo, 220, "stone", "Stone", "Collect", {0.35f, 0.62f, 0.95f, 1});
  demo.getWoodButton = &Row(panel, demo, -5, "wood", "Wood", "Collect", {0.35f, 0.62f, 0.95f, 1});
  demo.craftPickaxeButton = &Row(panel, demo, -230, "pickaxe", "Pickaxe", "Craft", {0.3f, 0.78f, 0.35f, 1});
  char recipe[96];
  // The text uses the same constants as the requirement list below, so the two agree. With 3 and 2
  // it reads "A pickaxe takes 3 stone and 2 wood", since %g drops trailing zeros.
  std::snprintf(recipe, sizeof recipe, "A pickaxe takes %g stone and %g wood", kDemoPickaxeStone, kDemoPickaxeWood);
  Label(panel, "Recipe", {0, -385}, recipe, 40, {0.35f, 0.45f, 0.6f, 1});
  Label(panel, "Saved", {0, -500}, "Your items are kept for the next time", 34, {0.5f, 0.56f, 0.66f, 1});

  demo.stone = Amount("stone", kDemoStonePerPress);
  demo.wood = Amount("wood", kDemoWoodPerPress);
  demo.pick = Amount("pickaxe", 1);
  // These are separate Item objects from demo.stone and demo.wood, so the price of a pickaxe is
  // independent of the amount per press.
  demo.requiredToGetPick = {Amount("stone", kDemoPickaxeStone), Amount("wood", kDemoPickaxeWood)};
  return demo;
}

}  // namespace level
