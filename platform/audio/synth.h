// Sound synthesis for effects made at start: tones and filtered noise shaped by envelopes, mixed
// into a track of float samples and turned into 16-bit samples for the audio backend.
//
// Deterministic: noise comes from a small generator of its own, seeded by the caller, so making
// sounds never draws from the game's random numbers (a run stays the same run with sound on).
#pragma once

#include <cstdint>
#include <vector>

namespace platform::synth {

enum class Wave { Sine, Triangle, Square, Saw };

// Rises from 0 to 1 over `attack`, falls to `sustain` over `decay`, holds, and falls to 0 over
// the last `release` seconds of the note (all in seconds; a short note squeezes the phases).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.6f;
  float release = 0.05f;

  // The level `t` seconds into a note of `duration` seconds.
  float Level(float t, float duration) const;
};

// A xorshift generator for noise and for the placing of droplets and chirps.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // -1..1
  float Next();
  // lo..hi
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

class Track {
 public:
  Track(int sampleRate, float seconds);

  int sampleRate() const { return rate_; }
  float seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(rate_); }
  const std::vector<float>& samples() const { return samples_; }

  // Adds a tone from `start` for `duration` seconds whose frequency glides exponentially from f0
  // to f1, with an optional vibrato (`vibratoHz`, depth as a share of the frequency).
  void Tone(float start, float duration, float f0, float f1, Wave wave, float gain, const Envelope& env,
            float vibratoHz = 0, float vibratoDepth = 0);
  // Adds noise from `start` for `duration` seconds through a band from lowHz to highHz (one-pole
  // high-pass and low-pass filters), shaped by the envelope.
  void Noise(float start, float duration, float lowHz, float highHz, float gain, const Envelope& env,
             std::uint32_t seed);
  // Makes the track loop without a click: its last `crossfade` seconds are blended into its start
  // and cut off (equal-power blend, made for noise).
  void MakeLoop(float crossfade);
  // A slow swell: the level dips by `depth` (0..1) `cycles` times over the track, so the track
  // still loops.
  void Swell(int cycles, float depth);
  // Scales everything so that the loudest sample reaches `peak` (0..1).
  void Normalize(float peak);
  std::vector<std::int16_t> ToPcm16() const;

 private:
  int Index(float t) const;
  int rate_;
  std::vector<float> samples_;
};

}  // namespace platform::synth
