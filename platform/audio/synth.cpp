// Tones, noise, envelopes and loops for the sounds the game makes at start.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace platform::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Gives one sample of the wave, in -1..1; the caller keeps `phase` wrapped.
float Shape(Wave wave, float phase) {  // phase in 0..1
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // The triangle starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    // A rounded square: bright but without the harshest edges.
    case Wave::Square:
      return std::tanh(4.0f * std::sin(kTwoPi * phase));
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
  }
  return 0;
}

// The smoothing factor of a one-pole filter with corner frequency `hz`.
float PoleFactor(float hz, int rate) {
  // The floor of 1 Hz keeps the factor above 0, since a factor of 0 would leave the filter stuck
  // at its first value. 1000 Hz at a rate of 44100 gives about 0.133.
  return 1.0f - std::exp(-kTwoPi * std::max(hz, 1.0f) / static_cast<float>(rate));
}

}  // namespace

float Envelope::Level(float t, float duration) const {
  if (t < 0 || t >= duration) return 0;
  // A note shorter than its phases plays them squeezed in proportion.
  float a = attack, d = decay, r = release;
  const float total = a + d + r;
  // With phases of 0.005, 0.05 and 0.05 s, a note of 0.0525 s plays each at half its length and
  // has no hold left.
  if (total > duration && total > 0) {
    const float k = duration / total;
    a *= k;
    d *= k;
    r *= k;
  }
  float level;
  // A phase of length 0 fails its own test here, so neither division below meets a zero.
  if (t < a) {
    level = t / a;
  } else if (t < a + d) {
    level = 1.0f + (sustain - 1.0f) * (t - a) / d;
  } else {
    level = sustain;
  }
  const float left = duration - t;
  // The release scales the level reached so far instead of replacing it, so the fall to 0 starts
  // without a step.
  if (r > 0 && left < r) level *= left / r;
  return level;
}

// The state must not be 0, because the shifts would then return 0 for ever; the constructor
// replaces a zero seed.
float NoiseSource::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly and give 0 up to just under 2 before the shift down, so 1
  // itself is not reached.
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

Track::Track(int sampleRate, float seconds)
    : rate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)), 0.0f) {}

int Track::Index(float t) const {
  // The upper bound is the size, not the last index: callers use the result as an exclusive end,
  // and a note that runs past the track is cut there.
  return std::clamp(static_cast<int>(std::lround(t * static_cast<float>(rate_))), 0, static_cast<int>(samples_.size()));
}

void Track::Tone(float start, float duration, float f0, float f1, Wave wave, float gain, const Envelope& env,
                 float vibratoHz, float vibratoDepth) {
  const int from = Index(start), to = Index(start + duration);
  const float dt = 1.0f / static_cast<float>(rate_);
  // A glide from 200 to 800 Hz has ratio 4 and passes 400 Hz halfway. If either frequency is not
  // positive, f0 is held.
  const float ratio = f0 > 0 && f1 > 0 ? f1 / f0 : 1.0f;
  float phase = 0;
  for (int i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) * dt;
    float f = f0 * std::pow(ratio, duration > 0 ? t / duration : 0.0f);
    if (vibratoHz > 0) f *= 1.0f + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    samples_[static_cast<std::size_t>(i)] += gain * env.Level(t, duration) * Shape(wave, phase);
    // The phase is summed step by step from the current frequency, so a glide or vibrato bends the
    // wave without jumps. Wrapping it keeps it in the range Shape expects and keeps its precision
    // over long notes.
    phase += f * dt;
    phase -= std::floor(phase);
  }
}

void Track::Noise(float start, float duration, float lowHz, float highHz, float gain, const Envelope& env,
                  std::uint32_t seed) {
  const int from = Index(start), to = Index(start + duration);
  const float dt = 1.0f / static_cast<float>(rate_);
  const float hp = PoleFactor(lowHz, rate_), lp = PoleFactor(highHz, rate_);
  NoiseSource noise(seed);
  // The filters start from rest and the generator from `seed` on each call, so equal arguments add
  // the same noise.
  float low = 0, band = 0;
  for (int i = from; i < to; ++i) {
    const float x = noise.Next();
    low += hp * (x - low);  // what the high-pass takes away
    band += lp * ((x - low) - band);
    const float t = static_cast<float>(i - from) * dt;
    samples_[static_cast<std::size_t>(i)] += gain * env.Level(t, duration) * band;
  }
}

void Track::MakeLoop(float crossfade) {
  const int n = static_cast<int>(samples_.size());
  // The blend takes at most half the track, so the tail and the start never overlap. One second at
  // 44100 with a crossfade of 0.1 s blends 4410 samples and keeps 39690.
  const int f = std::clamp(static_cast<int>(crossfade * static_cast<float>(rate_)), 0, n / 2);
  if (f == 0) return;
  const int keep = n - f;
  for (int i = 0; i < f; ++i) {
    const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(f);  // 0 -> 1 over the blend
    // The squares of the two weights add up to 1, which holds the loudness of unrelated signals
    // steady through the blend.
    const float in = std::sin(0.5f * 3.14159265f * w), out = std::cos(0.5f * 3.14159265f * w);
    // The start fades in while the cut-off tail, which follows the end, fades out.
    samples_[static_cast<std::size_t>(i)] =
        samples_[static_cast<std::size_t>(i)] * in + samples_[static_cast<std::size_t>(keep + i)] * out;
  }
  // The new first sample is almost wholly the one that used to follow the new last sample, which
  // is why the seam is smooth.
  samples_.resize(static_cast<std::size_t>(keep));
}

// Whole cycles are fitted to the current length, so the gain is 1 at both ends. Call it after
// MakeLoop, which shortens the track and would break that fit.
void Track::Swell(int cycles, float depth) {
  const float n = static_cast<float>(samples_.size());
  if (n <= 0 || cycles <= 0) return;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const float c = std::cos(kTwoPi * static_cast<float>(cycles) * static_cast<float>(i) / n);
    samples_[i] *= 1.0f - depth * (0.5f - 0.5f * c);
  }
}

void Track::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  // A silent or empty track stays as it is; scaling it would divide by 0.
  if (loudest <= 0) return;
  const float k = peak / loudest;
  for (float& s : samples_) s *= k;
}

// Mixed notes may add up beyond full scale, and whatever is still outside -1..1 is clipped here.
// The result spans -32767..32767.
std::vector<std::int16_t> Track::ToPcm16() const {
  std::vector<std::int16_t> out(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace platform::synth
