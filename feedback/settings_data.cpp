// The sound and haptics switches of the settings panel, in the preferences store.
#include "feedback/settings_data.h"

#include "platform/storage/preferences.h"

namespace Snippets::Settings {

SettingsData::SettingsData() {
  platform::Preferences& prefs = platform::Preferences::Current();
  soundState_ = prefs.GetInt(_soundKey, 1) == 1;
  hapticState_ = prefs.GetInt(_hapticKey, 1) == 1;
}

void SettingsData::SwitchSound() {
  soundState_ = !soundState_;
  SaveSound();
}

void SettingsData::SwitchHaptic() {
  hapticState_ = !hapticState_;
  SaveHaptic();
}

void SettingsData::SaveSound() { platform::Preferences::Current().SetInt(_soundKey, soundState_ ? 1 : 0); }

void SettingsData::SaveHaptic() { platform::Preferences::Current().SetInt(_hapticKey, hapticState_ ? 1 : 0); }

}  // namespace Snippets::Settings
