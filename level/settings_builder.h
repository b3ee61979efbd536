// Builds the feedback part of the farm: the gear button on the game screen, the settings panel with
// its sound and haptics switches, and the haptics, settings and sound systems.
#pragma once

#include "level/spine_builder.h"

class SettingsScreen;
class SoundSystem;
class VibrationSystem;

namespace platform {
class Button;
}
namespace Snippets::Settings {
class SettingsUI;
}

namespace level {

struct SettingsParts {
  SettingsScreen* screen = nullptr;
  Snippets::Settings::SettingsUI* settings = nullptr;
  platform::Button* gear = nullptr;
  platform::Button* soundButton = nullptr;
  platform::Button* hapticButton = nullptr;
  platform::Button* closeButton = nullptr;
  VibrationSystem* vibration = nullptr;
  SoundSystem* sound = nullptr;
};

// Call inside the farm's build, after the game screen's panel exists. With the environment
// variable CLOUDACRE_SETTINGS_OPEN=1 the panel is open from the start (for screenshots).
SettingsParts BuildSettings(platform::Scene& scene, const Spine& spine);

}  // namespace level
