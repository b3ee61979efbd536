// SettingsData: the sound and haptics switches of the settings panel, kept in the preferences
// store under their own keys (1 on, 0 off; a missing key reads as on, any other value as off).
#pragma once

namespace Snippets::Settings {

class SettingsData {
 public:
  static constexpr const char* _soundKey = "game.sound.state";
  static constexpr const char* _hapticKey = "game.haptic.state";

  // Reads both states from the preferences store.
  SettingsData();

  bool SoundState() const { return soundState_; }
  void SetSoundState(bool on) { soundState_ = on; }
  bool HapticState() const { return hapticState_; }
  void SetHapticState(bool on) { hapticState_ = on; }

  // Flip a state and store it.
  void SwitchSound();
  void SwitchHaptic();
  // Store a state as it is.
  void SaveSound();
  void SaveHaptic();

 private:
  bool soundState_ = true;
  bool hapticState_ = true;
};

}  // namespace Snippets::Settings
