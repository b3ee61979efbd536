// A small game for the feedback tests: Bootstrap with its installers, a UI manager, a Game state
// holding the haptics, settings and sound systems, the gear and the settings panel with its sound,
// haptics and close buttons, and a cloud. A Device is what outlives a launch (the preferences
// store, the haptics and the sound backend); a Launch is one start of the game on it.
#pragma once

#include <memory>

#include "feedback/setting_system.h"
#include "feedback/settings_screen.h"
#include "feedback/settings_ui.h"
#include "feedback/sound_system.h"
#include "feedback/vibration_system.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "framework/data/save_extension.h"
#include "framework/installers/game_state_installer.h"
#include "framework/installers/injections_installer.h"
#include "framework/installers/player_data_installer.h"
#include "framework/signals/signals.h"
#include "framework/states/game_state_component.h"
#include "framework/ui/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/feedback/analytics.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/storage/memory_preferences.h"
#include "player/input_system.h"
#include "player/player_component.h"

namespace feedback_test {

constexpr float kFrame = 1.0f / 60;

struct Device {
  platform::MemoryPreferences prefs;
  platform::MemoryAnalytics analytics;
  platform::RecordingHaptics haptics;
  platform::NullAudio audio;
  Device() {
    platform::Preferences::SetCurrent(&prefs);
    platform::Analytics::SetCurrent(&analytics);
    platform::Haptics::SetCurrent(&haptics);
    platform::Audio::SetCurrent(&audio);
  }
  ~Device() {
    platform::Audio::SetCurrent(nullptr);
    platform::Haptics::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
    platform::Preferences::SetCurrent(nullptr);
  }
  // The player record as it was last saved.
  Velbrook::PlayerData Saved() {
    return Velbrook::SaveExtension::Load<Velbrook::PlayerData>("saveKey", Velbrook::PlayerData{});
  }
  long Plays(SoundCue cue, const SoundBank& bank) const { return audio.PlayCount(bank.Id(cue)); }
};

class Launch {
 public:
  platform::Engine engine;
  Velbrook::GameConfig config;
  Velbrook::Bootstrap* bootstrap = nullptr;
  VibrationSystem* vibration = nullptr;
  SoundSystem* sound = nullptr;
  SettingsScreen* screen = nullptr;
  Snippets::Settings::SettingsUI* settings = nullptr;
  platform::Button* gear = nullptr;
  platform::Button* soundButton = nullptr;
  platform::Button* hapticButton = nullptr;
  platform::Button* closeButton = nullptr;
  platform::GameObject* panel = nullptr;
  PlayerComponent* cloud = nullptr;
  int saves = 0;

  explicit Launch(Device& device) : device_(device) {
    InputSystem::Enable();  // every game starts with the joystick on (InputSystem is not in this one)
    auto& scene = engine.scene;
    scene.BeginBuild();
    platform::GameObject* root = scene.CreateObject("Root");
    bootstrap = &scene.CreateObject("Bootstrap", root)->AddComponent<Velbrook::Bootstrap>();
    bootstrap->config = &config;
    bootstrap->SaveEvent.Subscribe([this] { ++saves; });
    platform::GameObject* installers = scene.CreateObject("Installers", root);
    installers->AddComponent<Velbrook::GameStateInstaller>();
    installers->AddComponent<Velbrook::PlayerDataInstaller>();
    installers->AddComponent<Velbrook::InjectionsInstaller>();

    platform::GameObject* ui = scene.CreateObject("UI", root);
    ui->AddComponent<Velbrook::UIManager>();
    ui->AddComponent<platform::Canvas>();
    platform::GameObject* hud = scene.CreateObject("Hud", ui);
    gear = &hud->AddComponent<platform::Button>();
    hud->AddComponent<platform::Image>("gear", platform::Vector2{90, 90});

    platform::GameObject* screenObject = scene.CreateObject("SettingsScreen", ui);
    screen = &screenObject->AddComponent<SettingsScreen>();
    settings = &screenObject->AddComponent<Snippets::Settings::SettingsUI>();
    panel = scene.CreateObject("Panel", screenObject);
    soundButton = MakeSwitch("Sound", "sound_on");
    hapticButton = MakeSwitch("Haptics", "vibration_on");
    closeButton = &scene.CreateObject("Close", panel)->AddComponent<platform::Button>();
    settings->_soundButton = soundButton;
    settings->_closeButton = closeButton;
    screen->openButton = gear;
    screen->settings = settings;
    screen->elementsToHideOnOpen = {hud};
    screen->elementsToShowOnHide = {hud};

    platform::GameObject* cloudObject = scene.CreateObject("Cloud", root);
    cloud = &cloudObject->AddComponent<PlayerComponent>();

    platform::GameObject* state = scene.CreateObject("Game", root);
    state->AddComponent<Velbrook::GameStateComponent>().id = Velbrook::GameStateID::Game;
    vibration = &scene.CreateObject("VibrationSystem", state)->AddComponent<VibrationSystem>();
    vibration->button = hapticButton;
    vibration->icon = hapticButton->gameObject()->GetComponent<platform::Image>();
    scene.CreateObject("SettingSystem", state)->AddComponent<Snippets::Settings::SettingSystem>();
    sound = &scene.CreateObject("SoundSystem", state)->AddComponent<SoundSystem>();
    sound->settings = settings;
    scene.EndBuild();
  }
  ~Launch() { engine.UnloadScene(); }

  // The first frame: components start, Bootstrap loads the record and enters the Game state.
  void Start() {
    engine.Frame(kFrame);
    game().PlayerComponent = cloud;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  // Presses a switch of the settings panel, opening the panel with the gear first when it is closed
  // (a hidden button cannot be pressed).
  void Toggle(platform::Button* button) {
    if (!screen->IsOpen()) gear->Press();
    button->Press();
  }

  Velbrook::PlayerData& player() const { return *bootstrap->PlayerData(); }
  Velbrook::GameData& game() const { return *bootstrap->GameData(); }
  static const std::string& Picture(platform::Button* b) {
    return b->gameObject()->GetComponent<platform::Image>()->sprite;
  }

 private:
  platform::Button* MakeSwitch(const char* name, const char* sprite) {
    platform::GameObject* go = engine.scene.CreateObject(name, panel);
    auto& button = go->AddComponent<platform::Button>();
    go->AddComponent<platform::Image>(sprite, platform::Vector2{100, 100});
    return &button;
  }
  Device& device_;
};

}  // namespace feedback_test
