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

using platform::GameObject;
using platform::Image;
using platform::Vector2;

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
  auto& caption = props::PanelText(view, "Caption", Velbrook::CatchUpProgress::kCaption, {0, 150, 0}, 72, true);
  caption.SetColor({1, 1, 1, 1});
  caption.outlineWidth = 3;
  GameObject* track = scene.CreateObject("Track", view);
  track->AddComponent<Image>("rounded_rect", Vector2{760, 90}).SetColor({0.1f, 0.18f, 0.3f, 0.45f});
  GameObject* fill = scene.CreateObject("Bar", view);
  auto& bar = fill->AddComponent<Image>("rounded_rect", Vector2{740, 70});
  bar.SetColor({0.98f, 0.8f, 0.25f, 1});
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  auto& percent = props::PanelText(view, "Percent", "0%", {0, -130, 0}, 64, true);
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
  const props::ModalFrame frame = props::ModalPanel(panel, {920, 960});
  GameObject* sheet = frame.sheet;
  props::PanelText(sheet, "Title", "Welcome back!", {0, 350, 0}, 74, true);
  auto& away = props::PanelText(sheet, "Away", "", {0, 240, 0}, 54, false);
  auto& harvested = props::PanelText(sheet, "Harvested", "", {0, 110, 0}, 54, true);
  auto& watered = props::PanelText(sheet, "Watered", "", {0, 10, 0}, 54, true);
  auto& coins = props::PanelText(sheet, "Coins", "", {0, -90, 0}, 54, true);
  props::PanelText(sheet, "Hint", "Fly to the barn to collect them", {0, -210, 0}, 46, false);
  auto& note = props::PanelText(sheet, "Note", "", {0, -320, 0}, 42, false);
  note.SetColor({0.45f, 0.5f, 0.6f, 1});
  // The close button: larger than a fingertip on a phone (150 units are 54 CSS pixels of a
  // 390-pixel-wide screen), in the sheet's corner clear of the title.
  parts.closeButton = &props::CloseButton(sheet, {375, 395, 0}, 76);
  parts.welcome->closeButton = parts.closeButton;
  parts.welcome->backdrop = frame.backdrop;
  parts.welcome->awayLine = &away;
  parts.welcome->harvestedLine = &harvested;
  parts.welcome->wateredLine = &watered;
  parts.welcome->coinsLine = &coins;
  parts.welcome->noteLine = &note;
  return parts;
}

}  // namespace level
