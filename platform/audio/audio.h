// Sound output: mono 16-bit sounds handed over at start, each with a few voices of its own made
// with it (so a sound never waits for another, and playing never rebinds a voice), played once or
// looped on a couple of channels, and one switch that mutes everything at once.
//
// Backends: NullAudio (headless runs and tests; the built-in default), which plays into nothing
// and counts what it was asked to play, and OpenAlAudio (platform/audio/openal_audio.h) for the
// window and the web page. Nothing here allocates after the sounds are added.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

using SoundId = int;  // -1: none
constexpr SoundId kNoSound = -1;

class Audio {
 public:
  static constexpr int kVoicesPerSound = 3;  // copies of one sound playing at once
  static constexpr int kLoopChannels = 2;    // looped sounds playing at once
  static constexpr int kMaxSounds = 32;

  virtual ~Audio() = default;

  // Whether what is played reaches a device (false: it plays into nothing).
  virtual bool HasDevice() const = 0;
  // Takes a sound (mono, 16-bit, `sampleRate` samples a second); returns its id, or kNoSound when
  // the backend holds kMaxSounds already or cannot take it. Meant for start-up.
  virtual SoundId AddSound(const std::int16_t* samples, std::size_t count, int sampleRate) = 0;
  // Plays a sound once at `gain` (0..1) and `pitch` (playback speed, 1 = as made) on one of its
  // free voices; with all of them busy, the one that started first starts over.
  virtual void Play(SoundId sound, float gain, float pitch) = 0;
  // Loop channel `channel` plays `sound` over and over at `gain`; asking again for the sound it
  // plays only changes the gain; kNoSound stops the channel.
  virtual void SetLoop(int channel, SoundId sound, float gain) = 0;
  // Mutes or unmutes everything, the voices and loops already playing included.
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;
  // Stops everything and forgets every sound (a new scene adds its own).
  virtual void Reset() = 0;

  // The backend the game plays through. Not owned: the caller keeps it alive while it is current;
  // nullptr puts back the built-in NullAudio.
  static Audio& Current();
  static void SetCurrent(Audio* audio);
};

// Plays into nothing and counts the calls, per sound; the loop channels and the mute switch hold
// what they were last set to.
class NullAudio final : public Audio {
 public:
  struct Loop {
    SoundId sound = kNoSound;
    float gain = 0;
  };

  bool HasDevice() const override { return false; }
  SoundId AddSound(const std::int16_t* samples, std::size_t count, int sampleRate) override;
  void Play(SoundId sound, float gain, float pitch) override;
  void SetLoop(int channel, SoundId sound, float gain) override;
  void SetMuted(bool muted) override { muted_ = muted; }
  bool Muted() const override { return muted_; }
  void Reset() override;

  int SoundCount() const { return sounds_; }
  // Seconds of the sound as it was added; 0 for an unknown id.
  float SoundSeconds(SoundId sound) const;
  // Play calls for the sound since it was added (or since ClearCounts).
  long PlayCount(SoundId sound) const;
  long TotalPlays() const { return total_; }
  float LastGain(SoundId sound) const;
  float LastPitch(SoundId sound) const;
  const Loop& LoopOn(int channel) const { return loops_[static_cast<std::size_t>(channel)]; }
  void ClearCounts();

 private:
  int sounds_ = 0;
  std::array<float, kMaxSounds> seconds_{};
  std::array<long, kMaxSounds> plays_{};
  std::array<float, kMaxSounds> gains_{};
  std::array<float, kMaxSounds> pitches_{};
  std::array<Loop, kLoopChannels> loops_{};
  long total_ = 0;
  bool muted_ = false;
};

}  // namespace platform
