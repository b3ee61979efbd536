// VibrationSystem: short haptic feedback on purchases, upgrades, watering and money collection,
// and the on-screen switch that turns haptics on and off. Other parts never call it: they send
// VibrationSignal or BoughtGardenSignal (one light haptic), TickVibrationSignal (a series of five
// medium ones) and StopTickVibrationSignal. The switch's state is saved in the player record.
#pragma once

#include <string>

#include "framework/states/game_system.h"
#include "platform/render/button.h"
#include "platform/routines/routine.h"

namespace platform {
class Image;
}  // namespace platform

class VibrationSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(VibrationSystem)

  static constexpr int kSeriesHaptics = 5;
  static constexpr float kSeriesInterval = 0.15f;

  // The running series, or none.
  platform::RoutineHandle tickVibrate;
  // Editor-set: the switch, its picture, and the pictures (sprite names) for off and on.
  platform::Button* button = nullptr;
  platform::Image* icon = nullptr;
  std::string disabledIcon = "vibration_off";
  std::string enabledIcon = "vibration_on";
  bool vibrationsEnabled = true;

  // Applies the saved state (which saves once) and subscribes to the haptic signals.
  void OnInit() override;

  // The switch's two actions; each swaps the picture and the button's action, and saves.
  void EnableVibrations();
  void DisableVibrations();
  // One light haptic.
  void Vibrate();
  // Starts a series of medium haptics and keeps its handle; a series already running plays on.
  void TickVibrate();
  void StopTickVibration();
  platform::Routine TickVibration();

 private:
  void SetSwitch(bool on);

  unsigned seriesStarted_ = 0;  // series started so far; the last one is the one tickVibrate names
};
