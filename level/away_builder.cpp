// The catch-up's progress sheet and the welcome-back panel.
#include "level/away_builder.h"

#include <string>

#include "feedback/welcome_back_screen.h"
#include "framework/ui/catch_up_progress.h"
#include "framework/ui/game_ui_screen.h"
#include "level/props.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text_label.h"

namespace level {

using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::TextLabel;
using platform::Vector2;

namespace {

constexpr Color kInk{0.2f, 0.3f, 0.45f, 1};

TextLabel& Line(GameObject* parent, const char* name, const std::string& text, float y, float size, bool bold) {
  GameObject* go = parent->scene().CreateObject(name, parent);
  go->transform().SetLocalPosition({0, y, 0});
  auto& label = go->AddComponent<TextLabel>(text);
  label.fontSize = size;
  label.bold = bold;
  label.SetColor(kInk);
  return label;
}

}  // namespace

AwayParts BuildAway(platform::Scene& scene, const Spine& spine) {
  AwayParts parts;
  GameObject* ui = spine.gameScreen->gameObject()->parent();

  // The progress: a sheet over the whole screen, the caption, a bar and its percentage.
  GameObject* progressObject = scene.CreateObject("CatchUpProgress", ui);
  parts.progress = &progressObject->AddComponent<Velbrook::CatchUpProgress>();
  GameObject* view = scene.CreateObject("View", progressObject);
  auto& middle = view->AddComponent<platform::UIAnchor>();
  middle.anchor = {0.5f, 0.5f};
  GameObject* cover = scene.CreateObject("Cover", view);
  cover->AddComponent<Image>("square", Vector2{4000, 6000}).SetColor({0.61f, 0.82f, 0.96f, 1});
  auto& caption = Line(view, "Caption", Velbrook::CatchUpProgress::kCaption, 150, 72, true);
  caption.SetColor({1, 1, 1, 1});
  caption.outlineWidth = 3;
  GameObject* track = scene.CreateObject("Track", view);
  track->AddComponent<Image>("rounded_rect", Vector2{760, 90}).SetColor({0.1f, 0.18f, 0.3f, 0.45f});
  GameObject* fill = scene.CreateObject("Bar", view);
  auto& bar = fill->AddComponent<Image>("rounded_rect", Vector2{740, 70});
  bar.SetColor({0.98f, 0.8f, 0.25f, 1});
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  auto& percent = Line(view, "Percent", "0%", -130, 64, true);
  percent.SetColor({1, 1, 1, 1});
  percent.outlineWidth = 3;
  parts.progress->view = view;
  parts.progress->bar = &bar;
  parts.progress->percent = &percent;
  view->SetActive(false);

  // The welcome-back panel: its own screen over the game screen, with a dim backdrop that takes
  // every touch off the farm (a tap on it closes the panel, as the X does).
  GameObject* screenObject = scene.CreateObject("WelcomeBackScreen", ui);
  parts.welcome = &screenObject->AddComponent<WelcomeBackScreen>();
  GameObject* panel = scene.CreateObject("Panel", screenObject);
  auto& anchor = panel->AddComponent<platform::UIAnchor>();
  anchor.anchor = {0.5f, 0.5f};
  GameObject* backdropObject = scene.CreateObject("Backdrop", panel);
  auto& backdrop = backdropObject->AddComponent<Button>();
  backdrop.size = {4000, 6000};
  backdrop.color = {0.05f, 0.1f, 0.2f, 0.88f};
  GameObject* sheet = scene.CreateObject("Sheet", panel);
  sheet->AddComponent<Image>("rounded_rect", Vector2{920, 960}).SetColor({0.93f, 0.96f, 1.0f, 1});
  props::TapCatcher(sheet, {920, 960});
  Line(sheet, "Title", "Welcome back!", 350, 74, true);
  auto& away = Line(sheet, "Away", "", 240, 54, false);
  auto& harvested = Line(sheet, "Harvested", "", 110, 54, true);
  auto& watered = Line(sheet, "Watered", "", 10, 54, true);
  auto& coins = Line(sheet, "Coins", "", -90, 54, true);
  auto& hint = Line(sheet, "Hint", "Fly to the barn to collect them", -210, 46, false);
  (void)hint;
  auto& note = Line(sheet, "Note", "", -320, 42, false);
  note.SetColor({0.45f, 0.5f, 0.6f, 1});
  // The close button: larger than a fingertip on a phone (150 units are 54 CSS pixels of a
  // 390-pixel-wide screen), in the sheet's corner clear of the title.
  GameObject* closeObject = scene.CreateObject("Close", sheet);
  closeObject->transform().SetLocalPosition({375, 395, 0});
  parts.closeButton = &closeObject->AddComponent<Button>();
  parts.closeButton->size = {150, 150};
  parts.closeButton->color = {0.95f, 0.4f, 0.35f, 1};
  auto& x = Line(closeObject, "X", "X", 0, 76, true);
  x.SetColor({1, 1, 1, 1});
  parts.welcome->closeButton = parts.closeButton;
  parts.welcome->backdrop = &backdrop;
  parts.welcome->awayLine = &away;
  parts.welcome->harvestedLine = &harvested;
  parts.welcome->wateredLine = &watered;
  parts.welcome->coinsLine = &coins;
  parts.welcome->noteLine = &note;
  return parts;
}

}  // namespace level
