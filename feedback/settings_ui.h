// SettingsUI: the settings panel's two switches, sound and haptics. Each is a button whose picture
// (the Image on the button's own object) tells its state; a press flips the state, stores it and
// tells the listeners of OnSoundStateChanged or OnHapticStateChanged.
#pragma once

#include <memory>
#include <string>

#include "feedback/settings_data.h"
#include "platform/core/event.h"
#include "platform/render/button.h"
#include "platform/scene/component.h"

namespace Snippets::Settings {

class SettingsUI : public platform::Component {
 public:
  // Editor-set pictures (sprite names) and buttons. A switch whose button is not set is left out.
  std::string _soundEnabledSprite = "sound_on";
  std::string _soundDisabledSprite = "sound_off";
  std::string _hapticEnabledSprite = "vibration_on";
  std::string _hapticDisabledSprite = "vibration_off";
  platform::Button* _soundButton = nullptr;
  platform::Button* _hapticButton = nullptr;
  platform::Button* _closeButton = nullptr;

  // Called with the new state after each switch.
  platform::Event<bool> OnSoundStateChanged;
  platform::Event<bool> OnHapticStateChanged;

  platform::Button* CloseButton() const { return _closeButton; }
  // The states; both on until the panel has started.
  bool SoundState() const { return _data ? _data->SoundState() : true; }
  bool HapticState() const { return _data ? _data->HapticState() : true; }

  // Reads the states, wires the two buttons and shows their pictures.
  void Start() override;

  // Button actions.
  void SwitchSound();
  void SwitchHaptic();
  void UpdateSoundVisual();
  void UpdateHapticVisual();

 private:
  std::unique_ptr<SettingsData> _data;
};

}  // namespace Snippets::Settings
