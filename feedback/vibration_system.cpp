// Haptics on the game's signals, and the haptics switch.
#include "feedback/vibration_system.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/signals/signals.h"
#include "platform/feedback/haptics.h"
#include "platform/loop/engine.h"
#include "platform/render/button.h"
#include "platform/render/image.h"

void VibrationSystem::OnInit() {
  if (player->VibrationsEnabled)
    EnableVibrations();
  else
    DisableVibrations();
  platform::Signals::Get<VibrationSignal>().Subscribe([this] { Vibrate(); }, this);
  platform::Signals::Get<TickVibrationSignal>().Subscribe([this] { TickVibrate(); }, this);
  platform::Signals::Get<StopTickVibrationSignal>().Subscribe([this] { StopTickVibration(); }, this);
  platform::Signals::Get<BoughtGardenSignal>().Subscribe([this] { Vibrate(); }, this);
}

void VibrationSystem::EnableVibrations() {
  vibrationsEnabled = true;
  player->VibrationsEnabled = true;
  SetSwitch(true);
  Velbrook::Bootstrap::SaveGame();
}

void VibrationSystem::DisableVibrations() {
  vibrationsEnabled = false;
  // Off means off: the series stops with the haptic that is playing.
  StopTickVibration();
  platform::Haptics::Current().StopAll();
  player->VibrationsEnabled = false;
  SetSwitch(false);
  Velbrook::Bootstrap::SaveGame();
}

void VibrationSystem::SetSwitch(bool on) {
  if (icon) icon->sprite = on ? enabledIcon : disabledIcon;
  if (!button) return;
  // The button's one action is the other state.
  button->RemoveAllListeners();
  if (on)
    button->onClick.Subscribe([this] { DisableVibrations(); }, this);
  else
    button->onClick.Subscribe([this] { EnableVibrations(); }, this);
}

void VibrationSystem::Vibrate() {
  // Nothing is felt of the time away played out at once.
  if (vibrationsEnabled && platform::Engine::Watched())
    platform::Haptics::Current().Play(platform::HapticKind::LightImpact);
}

void VibrationSystem::TickVibrate() {
  if (!vibrationsEnabled) return;
  // A series already running goes on; the handle names the new one from now on.
  tickVibrate = StartCoroutine(TickVibration());
}

void VibrationSystem::StopTickVibration() {
  if (!tickVibrate) return;
  StopCoroutine(tickVibrate);
  tickVibrate = {};
}

platform::Routine VibrationSystem::TickVibration() {
  // Which series this is: the one the handle names is always the latest started.
  const unsigned series = ++seriesStarted_;
  for (int i = 0; i < kSeriesHaptics; ++i) {
    // Off means off, also for a series whose handle another one took over (it cannot be stopped);
    // and nothing is felt of the time away played out at once.
    if (vibrationsEnabled && platform::Engine::Watched())
      platform::Haptics::Current().Play(platform::HapticKind::MediumImpact);
    co_await platform::WaitSeconds{kSeriesInterval};
  }
  // An earlier series that ends while a later one runs leaves the later one's handle alone.
  if (series == seriesStarted_) tickVibrate = {};
}
