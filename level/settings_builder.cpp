// The gear button, the settings panel and the feedback systems of the farm.
#include "level/settings_builder.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <typeindex>

#include "feedback/setting_system.h"
#include "feedback/settings_screen.h"
#include "feedback/settings_ui.h"
#include "feedback/sound_system.h"
#include "feedback/vibration_system.h"
#include "framework/states/game_state_component.h"
#include "framework/ui/game_ui_screen.h"
#include "framework/ui/ui_manager.h"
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

// A switch of the panel: its name on the left, the button with its picture on the right.
Button& SwitchRow(GameObject* sheet, const char* name, float y, const char* sprite) {
  platform::Scene& scene = sheet->scene();
  GameObject* row = scene.CreateObject(std::string(name) + "Row", sheet);
  row->transform().SetLocalPosition({0, y, 0});
  auto& back = row->AddComponent<Image>("rounded_rect", Vector2{700, 190});
  back.SetColor({1, 1, 1, 0.9f});
  props::PanelText(row, "Name", name, {-300, 0, 0}, 60, true).align = TextLabel::Align::Left;
  GameObject* switchObject = scene.CreateObject(std::string(name) + "Switch", row);
  switchObject->transform().SetLocalPosition({200, 0, 0});
  auto& button = switchObject->AddComponent<Button>();
  button.size = {260, 160};
  button.color = {0.86f, 0.93f, 1.0f, 1};
  // The picture that tells the state; it sits on the button's own object.
  switchObject->AddComponent<Image>(sprite, Vector2{120, 120});
  return button;
}

}  // namespace

SettingsParts BuildSettings(platform::Scene& scene, const Spine& spine) {
  SettingsParts parts;
  GameObject* ui = spine.gameScreen->gameObject()->parent();
  GameObject* state = spine.gameState->gameObject();

  // The gear, top left of the game screen.
  GameObject* gearObject = scene.CreateObject("SettingsButton", spine.screenPanel);
  auto& gearAnchor = gearObject->AddComponent<platform::UIAnchor>();
  gearAnchor.anchor = {0, 1};
  gearAnchor.offset = {105, -120};
  parts.gear = &gearObject->AddComponent<Button>();
  parts.gear->size = {150, 150};
  parts.gear->color = {0.1f, 0.18f, 0.3f, 0.55f};
  gearObject->AddComponent<Image>("gear", Vector2{108, 108});

  // The panel: its own screen, drawn over the game screen.
  GameObject* screenObject = scene.CreateObject("SettingsScreen", ui);
  parts.screen = &screenObject->AddComponent<SettingsScreen>();
  parts.settings = &screenObject->AddComponent<Snippets::Settings::SettingsUI>();
  parts.screen->openButton = parts.gear;
  parts.screen->settings = parts.settings;
  parts.screen->elementsToHideOnOpen = {gearObject};
  parts.screen->elementsToShowOnHide = {gearObject};
  if (const char* open = std::getenv("CLOUDACRE_SETTINGS_OPEN"); open && std::strcmp(open, "1") == 0) {
    parts.screen->shouldOpenWithState = true;
    parts.screen->statesToOpenWith = {Velbrook::GameStateID::Game};
  }

  GameObject* panel = scene.CreateObject("Panel", screenObject);
  // A dim backdrop over the whole screen takes every touch off the farm; a tap on it closes.
  const props::ModalFrame frame = props::ModalPanel(panel, {820, 820});
  GameObject* sheet = frame.sheet;
  props::PanelText(sheet, "Title", "Settings", {0, 300, 0}, 78, true);
  parts.soundButton = &SwitchRow(sheet, "Sound", 90, "sound_on");
  parts.hapticButton = &SwitchRow(sheet, "Haptics", -140, "vibration_on");

  parts.closeButton = &props::CloseButton(sheet, {320, 320, 0}, 80);

  // The panel's sound switch is the settings module's. Its haptics switch is the haptics system's
  // own, the one whose state the game's haptics follow and the player record keeps: a second
  // haptics switch of the settings module would drive nothing and could show the opposite state.
  parts.settings->_soundButton = parts.soundButton;
  parts.settings->_closeButton = parts.closeButton;
  frame.backdrop->onClick.Subscribe([] { Velbrook::UIManager::CloseScreen(std::type_index(typeid(SettingsScreen))); });

  parts.vibration = &AddSystem<VibrationSystem>(state, "VibrationSystem");
  parts.vibration->button = parts.hapticButton;
  parts.vibration->icon = parts.hapticButton->gameObject()->GetComponent<Image>();
  AddSystem<Snippets::Settings::SettingSystem>(state, "SettingSystem");
  parts.sound = &AddSystem<SoundSystem>(state, "SoundSystem");
  parts.sound->settings = parts.settings;
  return parts;
}

}  // namespace level
