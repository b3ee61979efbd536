// SoundBank: the game's sound effects and loops, made by the game itself at start from tones and
// noise shaped by envelopes (no sound files), and handed to the audio backend.
#pragma once

#include <array>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

enum class SoundCue {
  CoinPaid,        // one coin jumps from the cloud to what it pays for
  BedBought,       // a garden bed is bought
  Rain,            // loop: the cloud rains on a bed
  CropReady,       // a crop has finished growing
  ScytheHit,       // a worker's scythe hits a crop
  Sale,            // a worker sells at the barn (a money block appears)
  MoneyCollected,  // the cloud collects a money block
  Upgrade,         // an upgrade (or a watering worker) is bought
  ButtonPress,     // any button is pressed
  Ambient,         // loop: wind and birds over the farm
  Count
};

class SoundBank {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kCues = static_cast<int>(SoundCue::Count);

  // Makes every sound and adds it to `audio`.
  void Build(platform::Audio& audio);
  platform::SoundId Id(SoundCue cue) const { return ids_[static_cast<std::size_t>(cue)]; }
  // Length of the made sound in seconds (0 before Build).
  float Seconds(SoundCue cue) const { return seconds_[static_cast<std::size_t>(cue)]; }

  static const char* Name(SoundCue cue);
  static bool Loops(SoundCue cue) { return cue == SoundCue::Rain || cue == SoundCue::Ambient; }
  // The recipe of one sound.
  static platform::synth::Track Make(SoundCue cue);

 private:
  std::array<platform::SoundId, kCues> ids_{};
  std::array<float, kCues> seconds_{};
};
