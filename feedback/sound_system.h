// SoundSystem: the game's sound. It makes the sounds at start (SoundBank), plays an effect at the
// moments the game's signals announce (a coin paid, a bed bought, a crop ready, a scythe hit, a
// sale, money collected, an upgrade) and at every button press, keeps the rain loop going while
// the cloud rains on a bed, and a quiet ambient loop under everything. The settings panel's sound
// switch (OnSoundStateChanged) mutes and unmutes it all at once; its stored state applies at start.
//
// Effects that can come many times a second (coins, hits, money) are spaced out, and a quick run
// of them climbs in pitch. Effects at a bed are quieter the farther the bed is from the cloud.
#pragma once

#include <array>

#include "feedback/sound_bank.h"
#include "framework/states/game_system.h"
#include "platform/core/math.h"
#include "platform/render/button.h"

namespace Snippets::Settings {
class SettingsUI;
}

class SoundSystem : public Velbrook::GameSystem {
 public:
  CLOUDACRE_SYSTEM(SoundSystem)

  static constexpr int kAmbientChannel = 0;
  static constexpr int kRainChannel = 1;

  // Editor-set: the settings panel whose sound switch this system follows (none: sound stays on).
  Snippets::Settings::SettingsUI* settings = nullptr;
  float ambientVolume = 0.16f;
  float rainVolume = 0.3f;
  // Seconds the rain takes to come in and to die away.
  float rainFadeIn = 0.2f;
  float rainFadeOut = 0.45f;

  // Makes the sounds and starts the ambient (once somebody watches: see MakeSounds), applies the
  // stored sound state, listens to the signals.
  void OnInit() override;
  // The rain loop follows the cloud's rain.
  void OnUpdate() override;
  void OnDestroy() override;

  // The sound switch: false mutes everything, true brings it back.
  void OnSoundStateChanged(bool on);
  bool SoundOn() const { return soundOn_; }
  const SoundBank& Bank() const { return bank_; }
  float RainLevel() const { return rainLevel_; }

  // Plays an effect now (nothing while sound is off).
  void Play(SoundCue cue, float gain, float pitch = 1);

 private:
  struct Spacing {
    double last = -1e9;
    int run = 0;
  };
  // Plays `cue` unless it played less than `gap` seconds ago; a run of plays with short pauses
  // climbs in pitch by `climb` a step, up to `steps` steps.
  void PlaySpaced(SoundCue cue, float gain, double gap, float climb = 0, int steps = 0);
  // 1 near the cloud, falling to 0.2 for a bed across the farm.
  float Nearness(platform::Vector3 where) const;

  // The sounds and the ambient loop, the first time they are wanted while somebody watches.
  void MakeSounds();

  SoundBank bank_;
  std::array<Spacing, SoundBank::kCues> spacing_{};
  float rainLevel_ = 0;
  bool soundOn_ = true;
  bool ready_ = false;
  bool made_ = false;
};
